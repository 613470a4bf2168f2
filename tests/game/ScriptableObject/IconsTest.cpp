/*
 * Tests the lookups that turn a rarity, item type and skin number into sprites, meshes, colours,
 * labels and weapon templates. Most tests fill an Icons component with small named lists and read
 * the name of what comes back, which shows the index that was chosen. Numbers out of range are
 * clamped silently, while unsupported types and empty lists log an error and give an empty result.
 * Init has to run after the lists are filled. The last test loads the game's own data files and
 * checks their shape.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "ScriptableObject/Icons.h"
#include "ScriptableObject/WeaponPrefabs.h"
#include "support/SceneFixture.h"

using namespace engine;
using engine::ui::Sprite;
using engine::ui::SpriteRef;

namespace {
// A sprite that carries nothing but a name, which is enough to tell which entry a lookup returned.
SpriteRef S(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    return s;
}
// Names run from prefix0 to prefix(n-1), so "frame4" is the last of five.
std::vector<SpriteRef> Sprites(const std::string& prefix, int n) {
    std::vector<SpriteRef> out;
    for (int i = 0; i < n; ++i) out.push_back(S(prefix + std::to_string(i)));
    return out;
}
// Gives the sprite and the mesh of an entry the same index in their names; the meshes have no
// vertices because only their identity is tested.
std::vector<SkinPart> Skins(const std::string& prefix, int n) {
    std::vector<SkinPart> out;
    for (int i = 0; i < n; ++i)
        out.push_back({S(prefix + std::to_string(i)), std::make_shared<Mesh>(prefix + "mesh" + std::to_string(i),
                                                                            std::vector<MeshVertex>{}, std::vector<uint32_t>{})});
    return out;
}
// Turns an empty reference into a readable marker, so a failed lookup shows up as a text mismatch
// and not as a crash.
std::string Name(const SpriteRef& s) { return s ? s->name : "<nothing>"; }

// The lists have different lengths, such as 3 heads, 4 vests and 2 of the shared cloth, so a
// lookup in the wrong list gives a wrong name or count.
class IconsTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        icons = scene->CreateGameObject("Icons")->AddComponent<Icons>();
        icons->rarity = Sprites("frame", 5);
        icons->rarityBattle = Sprites("battle", 5);
        icons->collectibleSprite = Sprites("pickup", 3);
        icons->skinHead = Skins("head", 3);
        icons->skinTorso = icons->skinLegs = icons->skinGloves = icons->skinBoots = Skins("cloth", 2);
        icons->skinVest = Skins("vest", 4);
        icons->skinPistols = Sprites("pistol", 3);
        icons->skinShotguns = icons->skinRifles = icons->skinGrenades = Sprites("gun", 2);
        // The first list holds the normal colours, the second the bright ones. Their last entries
        // differ, yellow and gray, so the two lookups cannot be mixed up unnoticed.
        icons->SetRarityColors({Colors::White, Colors::Green, Colors::Blue, Colors::Red, Colors::Yellow},
                               {Colors::Black, Colors::Black, Colors::Black, Colors::Black, Colors::Gray});
        // Comes last because it connects the item types to the lists filled above; without it the
        // skin and weapon lookups find no data.
        icons->Init();
    }
    Icons* icons = nullptr;
};
}  // namespace

// With five rarities, 7 becomes index 4 and -1 becomes 0; with three pickups, 5 becomes 2.
// Clamping is normal behaviour here, so no error may be logged.
TEST_F(IconsTest, RarityAndCollectibleLookupsClampTheirIndex) {
    EXPECT_EQ(Name(icons->GetRaritySprite(Rarity(7))), "frame4");
    EXPECT_EQ(Name(icons->GetRaritySprite(Rarity(-1))), "frame0");
    EXPECT_EQ(Name(icons->GetRarityBattleSprite(Rarity::Blue)), "battle2");
    EXPECT_EQ(Name(icons->GetCollectibleSprite(CollectibleType(5))), "pickup2");
    EXPECT_EQ(icons->GetRarityColor(Rarity(9)), Colors::Yellow);
    EXPECT_EQ(icons->GetRarityColorBright(Rarity::Gold), Colors::Gray);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

// A skin number out of range is clamped, 99 to 3 for four vests and -4 to 0, but a type that the
// lookup does not cover is never replaced by a neighbour.
TEST_F(IconsTest, ItemSpritesAndMeshesClampTheSkinAndRefuseOtherTypes) {
    EXPECT_EQ(Name(icons->GetItemSprite(ItemType::Vest, 99)), "vest3");
    EXPECT_EQ(Name(icons->GetItemSprite(ItemType::Pistol, 0)), "pistol0");
    EXPECT_EQ(Name(icons->GetItemSprite(ItemType::Head, -4)), "head0");
    EXPECT_EQ(icons->GetItemMesh(ItemType::Head, 2)->Name(), "headmesh2");

    // Weapons have sprites but no meshes in Icons, so a real type is refused here and logged by
    // its name; types outside the enum are logged by number.
    EXPECT_EQ(icons->GetItemMesh(ItemType::Rifle, 3), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Icons.GetItemMesh: Unsupported ItemType Rifle"));
    EXPECT_EQ(icons->GetItemSprite(ItemType(12), 0), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Icons.GetItemSprite: Unsupported ItemType 12"));
    EXPECT_EQ(icons->GetMaxSkinIdByType(ItemType(-1)), 0);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Icons.GetMaxSkinIdByType: Unsupported ItemType -1"));
    // This is the length of the list, not the last valid index: four vests give 4, although the
    // highest entry is 3.
    EXPECT_EQ(icons->GetMaxSkinIdByType(ItemType::Vest), 4);
    EXPECT_EQ(icons->GetMaxSkinIdByType(ItemType::Pistol), 3);
}

// Both parts of the label are clamped on their own: rarity 8 becomes Legendary and type 40 becomes
// Grenade, the last type.
TEST_F(IconsTest, RarityAndNameTagsAreClamped) {
    struct Case {
        Rarity r;
        ItemType t;
        const char* text;
    } cases[] = {{Rarity::Gold, ItemType::Boots, "[Legendary] Boots"},
                 {Rarity::Green, ItemType::Pistol, "[Uncommon] Pistol"},
                 {Rarity::Blue, ItemType::Boots, "[Rare] Boots"},
                 {Rarity(8), ItemType(-2), "[Legendary] Head"},
                 {Rarity(-1), ItemType(40), "[Common] Grenade"}};
    for (auto c : cases) EXPECT_EQ(icons->GetItemRarityAndName(c.r, c.t), c.text);
}

// Tells two failures apart by their messages: no list known for a type before Init, and a known
// but empty list after it. Both give null or 0.
TEST_F(IconsTest, MissingMapsAndEmptyListsLogAndYieldNothing) {
    auto* fresh = scene->CreateGameObject("Fresh")->AddComponent<Icons>();  // Init not run
    EXPECT_EQ(fresh->GetItemSprite(ItemType::Legs, 1), nullptr);
    EXPECT_EQ(fresh->GetItemMesh(ItemType::Legs, 1), nullptr);
    EXPECT_EQ(fresh->GetMaxSkinIdByType(ItemType::Legs), 0);
    EXPECT_EQ(fresh->GetItemSprite(ItemType::Rifle, 1), nullptr);
    EXPECT_EQ(fresh->GetMaxSkinIdByType(ItemType::Rifle), 0);
    for (const char* m : {"Icons.GetSkinSprite: No skin data found for ItemType Legs",
                          "Icons.GetSkinMesh: No skin data found for ItemType Legs",
                          "Icons.GetSkinMaxId: No skin data found for ItemType Legs",
                          "Icons.GetWeaponSprite: No weapon skin data found for ItemType Rifle",
                          "Icons.GetWeaponMaxId: No weapon skin data found for ItemType Rifle"})
        EXPECT_TRUE(Log::Contains(LogLevel::Error, m)) << m;

    // Drops the messages of the first half, so the checks below can only match what the empty
    // lists log.
    Log::ClearCaptured();
    fresh->Init();  // every list is empty
    EXPECT_EQ(fresh->GetRaritySprite(Rarity::Blue), nullptr);
    EXPECT_EQ(fresh->GetRarityColor(Rarity::Blue), Colors::Clear);
    EXPECT_EQ(fresh->GetItemSprite(ItemType::Boots, 0), nullptr);
    EXPECT_EQ(fresh->GetItemSprite(ItemType::Grenade, 0), nullptr);
    EXPECT_EQ(fresh->GetMaxSkinIdByType(ItemType::Boots), 0);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Icons.GetRaritySprite: the list rarity is empty."));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Icons.GetSkinSprite: the skin list of ItemType Boots is empty."));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Icons.GetWeaponSprite: the weapon skin list of ItemType Grenade is empty."));
}

// Template index is the skin number minus 2, held within the list. Among four rifles, skin 5 gives
// index 3, skin 40 is held at 3, and skin 1 would give -1 and is held at 0.
TEST(WeaponPrefabsTest, SkinIdMinusTwoIsClampedIntoTheKindsList) {
    WeaponPrefabs w;
    for (int i = 0; i < 4; ++i) w._rifles.push_back({"Rifle" + std::to_string(i), "RiflePreview", WeaponLayerAnimation::Rifle});
    // With a single pistol every skin number ends at index 0, as 9 does here.
    w._pistols.push_back({"Pistol0", "PistolPreview", WeaponLayerAnimation::Handgun});
    struct Case {
        ItemType type;
        int skin;
        const char* battle;
    } cases[] = {{ItemType::Rifle, 1, "Rifle0"},  {ItemType::Rifle, 2, "Rifle0"},  {ItemType::Rifle, 5, "Rifle3"},
                 {ItemType::Rifle, 40, "Rifle3"}, {ItemType::Pistol, 9, "Pistol0"}, {ItemType::Rifle, -100, "Rifle0"}};
    for (auto c : cases) {
        const WeaponPrefab* p = w.Get(Item(c.type, Rarity::White, 0, c.skin));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->battle, c.battle) << c.skin;
    }
    // This test has no fixture, so it starts and stops the log capture itself; the successful
    // lookups above need none.
    Log::StartCapture();
    EXPECT_EQ(w.Get(Item(ItemType::Boots, Rarity::White, 0, 2)), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "WeaponPrefabs.Get: Unsupported ItemType Boots"));
    // A supported type whose list was left empty: clamping has no entry to fall back on, so the
    // result is null with its own message.
    EXPECT_EQ(w.Get(Item(ItemType::Shotgun, Rarity::White, 0, 2)), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "WeaponPrefabs.Get: the template list of ItemType Shotgun is empty."));
    Log::StopCapture();
}

TEST_F(IconsTest, TheAuthoredAssetsHaveTheListsTheGameExpects) {
    auto* authored = scene->CreateGameObject("Authored")->AddComponent<Icons>();
    ASSERT_TRUE(authored->LoadFile(std::string(GAME_DATA_DIR) + "/icons.json"));
    authored->Init();
    // Parsed a second time as plain JSON, because the component clamps its lookups and would hide
    // a list of the wrong length.
    std::ifstream in(std::string(GAME_DATA_DIR) + "/icons.json");
    auto data = nlohmann::json::parse(in);
    EXPECT_EQ(data["rarity"].size(), 5u);
    EXPECT_EQ(data["rarityBattle"].size(), 5u);
    EXPECT_EQ(data["rarityColors"].size(), 5u);
    EXPECT_EQ(data["rarityColorsBright"].size(), 5u);
    EXPECT_EQ(data["collectibleSprite"].size(), 3u);
    for (int t = 0; t < ItemTypeCount; ++t) {
        // Entry 0 is empty by design, so at least two entries mean at least one real skin for each
        // type.
        EXPECT_GE(authored->GetMaxSkinIdByType(ItemType(t)), 2) << t;
        EXPECT_EQ(authored->GetItemSprite(ItemType(t), 0), nullptr) << "entry 0 is the empty skin";
        // The types up to Boots are worn and need a mesh from entry 1 on; the weapons after them
        // get their models from the weapon templates.
        if (t <= int(ItemType::Boots)) {
            EXPECT_EQ(authored->GetItemMesh(ItemType(t), 0), nullptr);
            EXPECT_NE(authored->GetItemMesh(ItemType(t), 1), nullptr);
        }
    }
    EXPECT_NE(authored->GetRarityColor(Rarity::Gold), authored->GetRarityColor(Rarity::White));

    WeaponPrefabs weapons = WeaponPrefabs::LoadFile(std::string(GAME_DATA_DIR) + "/weapon_prefabs.json");
    // The highest skin number is the count minus 1. Since the template lookup clamps, this proves
    // that each weapon type has templates, not that every skin has its own.
    for (ItemType t : {ItemType::Pistol, ItemType::Shotgun, ItemType::Rifle, ItemType::Grenade})
        EXPECT_NE(weapons.Get(Item(t, Rarity::White, 0, authored->GetMaxSkinIdByType(t) - 1)), nullptr);

    std::ifstream pin(std::string(GAME_DATA_DIR) + "/popups.json");
    auto popups = nlohmann::json::parse(pin)["popups"];
    ASSERT_EQ(popups.size(), 21u);
    // The positions in this list are fixed, so the placeholders must stay in place to keep the
    // entries after them from moving.
    for (int i = 14; i <= 17; ++i) EXPECT_EQ(popups[size_t(i)], "Popup/Placeholder");
    EXPECT_EQ(popups[9], "Popup/Settings");
    // Covers the whole test: loading the files and looking up the empty entry 0 of each type must
    // not log an error either.
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}
