/*
 * Checks the inventory's cells, totals, weapon choice and saving with real components in a bare
 * scene. Build makes a save manager, an inventory and ten placeholder cells; Init then loads the
 * stored items, so a test that prepares saved records writes them before calling it. Equipping
 * writes all cells to the save store and refreshes the totals, the stats line and the viewer,
 * which the tests read back. Restart saves and rebuilds everything to show what survives.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "Item/ItemGenerator.h"
#include "Item/ItemSkinCounts.h"
#include "Lobby/Inventory.h"
#include "Lobby/InventoryCell.h"
#include "Lobby/SkinViewer.h"
#include "Lobby/StatsUI.h"
#include "SaveManager.h"
#include "engine/core/Errors.h"
#include "support/GameFixture.h"

namespace {
Item Make(ItemType type, int level, float power, int skin = 1) {
    Item it;
    it.Type = type;
    it.Level = level;
    it.SkinId = skin;
    it.Stats.TotalCombatPower = power;
    return it;
}

// The inventory with its ten cells and a save store on a throwaway folder.
class InventoryTest : public GameFixture {
protected:
    // These point into the scene and are replaced by Build. A pointer copied before Restart is
    // dead after it.
    Inventory* inv = nullptr;
    SaveManager* save = nullptr;
    StatsUI* stats = nullptr;
    SkinViewer* viewer = nullptr;
    std::vector<InventoryCell*> cells;

    void SetUp() override {
        GameFixture::SetUp();
        Build();
    }
    void Build() {
        scene.reset();
        ResetGameStatics();
        scene = std::make_unique<engine::Scene>();
        scene->MakeCurrent();
        SaveManager::SetSaveDirectory(saveDir);
        save = scene->CreateGameObject("Save")->AddComponent<SaveManager>();
        save->Init();
        auto* go = scene->CreateGameObject("Inventory");
        inv = go->AddComponent<Inventory>();
        stats = go->AddComponent<StatsUI>();
        viewer = go->AddComponent<SkinViewer>();
        inv->_statsUI = stats;
        // The order must match ItemType, because the index t also gives a cell its name and item
        // type.
        InventoryCell** slots[] = {&inv->_head, &inv->_torso, &inv->_legs,    &inv->_gloves, &inv->_vest,
                                   &inv->_boots, &inv->_pistol, &inv->_shotgun, &inv->_rifle, &inv->_grenade};
        cells.clear();
        for (int t = 0; t < ItemTypeCount; ++t) {
            auto* c = scene->CreateGameObject(ToString(ItemType(t)), &go->transform())->AddComponent<InventoryCell>();
            // Level 0 marks a placeholder. The pistol alone has skin 1, so there is a weapon to
            // hold before one is won.
            c->item = Make(ItemType(t), 0, 0.0f, t == int(ItemType::Pistol) ? 1 : 0);
            *slots[t] = c;
            cells.push_back(c);
        }
    }
    void Restart() {
        save->SaveData();
        Build();
        inv->Init(viewer);
    }
};
}  // namespace

TEST_F(InventoryTest, AFreshSaveKeepsThePlaceholdersAndStoresNothingUntilTheFirstEquip) {
    inv->Init(viewer);
    for (int t = 0; t < ItemTypeCount; ++t) EXPECT_FALSE(save->File().HasKey(ToString(ItemType(t))));
    EXPECT_EQ(inv->GetItem(ItemType::Pistol).SkinId, 1);

    inv->EquipItem(Make(ItemType::Vest, 3, 2.5f));
    for (int t = 0; t < ItemTypeCount; ++t) EXPECT_TRUE(save->File().HasKey(ToString(ItemType(t)))) << t;
    EXPECT_EQ(cells[int(ItemType::Vest)]->LevelText(), "Lv. 3");

    Restart();
    Item vest = inv->GetItem(ItemType::Vest);
    EXPECT_EQ(vest.Level, 3);
    EXPECT_EQ(vest.Stats.TotalCombatPower, 2.5f);
}

TEST_F(InventoryTest, TotalsSumTheItemsOwnPowersAndTiesGoToTheEarlierWeapon) {
    inv->Init(viewer);
    inv->EquipItem(Make(ItemType::Head, 1, 2.0f));
    inv->EquipItem(Make(ItemType::Torso, 1, 11.2f));
    inv->EquipItem(Make(ItemType::Shotgun, 1, 5.6f));
    inv->EquipItem(Make(ItemType::Rifle, 1, 5.6f));
    EXPECT_EQ(inv->CurrentWeapon(), 1);  // shotgun: first of the equal ones
    EXPECT_EQ(viewer->Weapon().Type, ItemType::Shotgun);
    // Clothing gives 13.2 and one weapon 5.6; the equal rifle is not added. The stats line drops
    // the fraction, so 18.8 shows as 18, and slot 0, the unfilled pistol, leaves the clothing's
    // 13.2.
    float expected = (2.0f + 11.2f + 0.0f + 0.0f + 0.0f + 0.0f) + 5.6f;
    EXPECT_FLOAT_EQ(inv->TotalStatsWithStrongWeapon().TotalCombatPower, expected);
    EXPECT_NEAR(expected, 18.8f, 1e-5f);
    EXPECT_EQ(stats->Power(), 18);
    EXPECT_FLOAT_EQ(inv->CalculateTotalPowerWithWeapon(0), 13.2f);
}

namespace {
// The argument order is attack, defence, health, speed, which differs from the order the stats
// line takes.
Item WithStats(ItemType type, int attack, int defense, int health, int speed, float power = 1.0f) {
    Item it = Make(type, 1, power);
    it.Stats.Attack = attack, it.Stats.Defense = defense, it.Stats.Health = health, it.Stats.Speed = speed;
    return it;
}
}  // namespace

TEST_F(InventoryTest, IntegerTotalsSumClothAndTheStrongWeaponAndSaturate) {
    inv->Init(viewer);
    // Values of different sizes make a mixed-up field visible: attack 1 + 2 = 3, defence 20 + 40 =
    // 60, health 300 + 600 = 900.
    inv->EquipItem(WithStats(ItemType::Head, 1, 20, 300, 4000));
    inv->EquipItem(WithStats(ItemType::Boots, 2, 40, 600, 8000));
    inv->EquipItem(WithStats(ItemType::Rifle, 7, 0, 5, 0, 9.0f));
    inv->EquipItem(WithStats(ItemType::Pistol, 100, 100, 100, 100, 2.0f));  // weaker: not in the totals
    const ItemStats& cloth = inv->TotalStatsCloth();
    EXPECT_EQ((std::array{cloth.Attack, cloth.Defense, cloth.Health, cloth.Speed}), (std::array{3, 60, 900, 12000}));
    // The rifle's power 9 beats the pistol's 2, so its 7 attack and 5 health are added: 3 + 7 =
    // 10, 900 + 5 = 905.
    const ItemStats& all = inv->TotalStatsWithStrongWeapon();
    EXPECT_EQ((std::array{all.Attack, all.Defense, all.Health, all.Speed}), (std::array{10, 60, 905, 12000}));
    EXPECT_EQ(all.Price, 0);
    // The stats line takes (health, attack, defence, speed, power) in that order.
    EXPECT_EQ((std::array{stats->Health(), stats->Attack(), stats->Defense(), stats->Speed()}),
              (std::array{905, 10, 60, 12000}));

    // Two items at the largest attack and health cannot wrap into a negative total.
    const int big = std::numeric_limits<int>::max();
    // These replace the head and boots. The sums stop at the int limits: twice the maximum stays
    // at the maximum, and -5 plus the minimum stays at the minimum. Adding the rifle's 7 attack on
    // top changes nothing.
    inv->EquipItem(WithStats(ItemType::Head, big, -5, big, 0));
    inv->EquipItem(WithStats(ItemType::Boots, big, std::numeric_limits<int>::min(), big, 0));
    EXPECT_EQ(inv->TotalStatsCloth().Attack, big);
    EXPECT_EQ(inv->TotalStatsWithStrongWeapon().Attack, big);
    EXPECT_EQ(inv->TotalStatsWithStrongWeapon().Health, big);
    EXPECT_EQ(inv->TotalStatsCloth().Defense, std::numeric_limits<int>::min());
}

TEST_F(InventoryTest, TheWeakWeaponIsTheFirstOfTheLowestAndBecomesCurrent) {
    inv->Init(viewer);
    inv->EquipItem(Make(ItemType::Pistol, 1, 4.0f, 1));
    inv->EquipItem(Make(ItemType::Shotgun, 1, 3.0f, 2));
    inv->EquipItem(Make(ItemType::Rifle, 1, 8.0f, 3));
    inv->EquipItem(Make(ItemType::Grenade, 1, 3.0f, 4));
    EXPECT_EQ(inv->CurrentWeapon(), 2);
    // Shotgun and grenade share the lowest power, 3, and the earlier slot wins. The query is not
    // read-only: it also moves the current weapon from slot 2 to slot 1.
    Item weak = inv->GetWeakWeapon(100.0f);
    EXPECT_EQ(weak.Type, ItemType::Shotgun);
    EXPECT_EQ(inv->CurrentWeapon(), 1);
}

TEST_F(InventoryTest, TheWithWeaponPowerIsTheSingleSumInCellOrder) {
    inv->Init(viewer);
    inv->EquipItem(Make(ItemType::Head, 1, 2.0f));
    inv->EquipItem(Make(ItemType::Torso, 1, 11.2f));
    inv->EquipItem(Make(ItemType::Shotgun, 1, 5.6f));
    // 2 + 11.2 + 0 + 0 + 0 + 0, then + 5.6, each step in single precision: 18.7999992370605469.
    float total = inv->TotalStatsWithStrongWeapon().TotalCombatPower;
    // Comparing the bits can catch a change in the order or precision of the additions that a
    // tolerance would let through.
    EXPECT_EQ(std::bit_cast<uint32_t>(total), 0x41966666u);
    EXPECT_EQ(double(total), 18.7999992370605469);
    EXPECT_EQ(stats->Power(), 18);
}

TEST_F(InventoryTest, WeaponQueriesClampOrRefuseTheirSlot) {
    inv->Init(viewer);
    inv->EquipItem(Make(ItemType::Grenade, 2, 1.0f, 3));
    // Weapon slots run from 0 to 3. GetWeapon pulls -1 to 0 and 7 to 3, while the calculations
    // throw.
    EXPECT_EQ(inv->GetWeapon(-1).Type, ItemType::Pistol);
    EXPECT_EQ(inv->GetWeapon(7).Type, ItemType::Grenade);
    EXPECT_THROW(inv->CalculateTotalPowerWithWeapon(4), engine::ArgumentOutOfRange);
    EXPECT_THROW(inv->CalculateTotalAttributesWithWeapon(-1), engine::ArgumentOutOfRange);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "CalculateTotalPowerWithWeapon.weaponSlot 4"));

    // From the last slot, next wraps to 0 and previous wraps back to 3.
    inv->SetInventoryCellWeapon(3);
    inv->NextWeapon();
    EXPECT_EQ(inv->CurrentWeapon(), 0);
    inv->PreviousWeapon();
    EXPECT_EQ(inv->CurrentWeapon(), 3);
}

TEST_F(InventoryTest, LevelZeroClothSearchAndTheChestRollFillCellsInOrder) {
    inv->Init(viewer);
    ItemSkinCounts skins(4);
    ItemProbabilitySettings odds(0);
    ItemType type;
    EXPECT_TRUE(inv->FindLevelZeroItemTypeInClothInventory(type));
    EXPECT_EQ(type, ItemType::Head);

    // While a clothing cell is at level 0 the chest fills the first such cell, so the type is not
    // left to chance here: head first, then torso once the head is worn.
    Item first = ItemGenerator::GenerateChestItem(4, odds, skins, *inv);
    EXPECT_EQ(first.Type, ItemType::Head);
    EXPECT_EQ(first.Rarity, Rarity::White);
    inv->EquipItem(first);
    EXPECT_EQ(ItemGenerator::GenerateChestItem(4, odds, skins, *inv).Type, ItemType::Torso);

    // With the vest left out and the boots after it filled, the search has to find a gap in the
    // middle.
    for (ItemType t : {ItemType::Torso, ItemType::Legs, ItemType::Gloves, ItemType::Boots}) inv->EquipItem(Make(t, 1, 1));
    EXPECT_TRUE(inv->FindLevelZeroItemTypeInClothInventory(type));
    EXPECT_EQ(type, ItemType::Vest);
    inv->EquipItem(Make(ItemType::Vest, 1, 1));
    EXPECT_FALSE(inv->FindLevelZeroItemTypeInClothInventory(type));  // weapon cells at level 0 do not count
    // On failure the output is set to Head, so callers must look at the returned bool and not at
    // the type.
    EXPECT_EQ(type, ItemType::Head);
}

TEST_F(InventoryTest, AnUnreadableOrMisplacedSavedRecordLeavesTheCellItsPlaceholder) {
    save->File().SetString("Head", "{not json");
    save->File().SetString("Torso", Make(ItemType::Boots, 5, 9.0f).ToJson());  // a boots record under "Torso"
    save->File().SetString("Legs", "");
    inv->Init(viewer);
    EXPECT_EQ(inv->GetItem(ItemType::Head).Level, 0);
    EXPECT_EQ(inv->GetItem(ItemType::Torso).Level, 0);
    // The boots record found under Torso is dropped, not moved to the boots cell.
    EXPECT_EQ(inv->GetItem(ItemType::Boots).Level, 0);
    EXPECT_EQ(inv->GetItem(ItemType::Legs).Level, 0);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "\"Head\" cannot be read"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "\"Torso\" is a Boots"));

    // The next save writes every cell under its own key again.
    inv->EquipItem(Make(ItemType::Gloves, 1, 1));
    EXPECT_EQ(Item::FromJson(save->File().GetString("Torso"))->Type, ItemType::Torso);
    EXPECT_EQ(Item::FromJson(save->File().GetString("Boots"))->Type, ItemType::Boots);
}

TEST_F(InventoryTest, ALevelZeroItemKeepsTheCellsLook) {
    inv->Init(viewer);
    inv->EquipItem(Make(ItemType::Legs, 4, 1));
    // Set stores the level 0 item but leaves the label, so text and item can disagree.
    cells[int(ItemType::Legs)]->Set(Make(ItemType::Legs, 0, 0), nullptr);
    EXPECT_EQ(cells[int(ItemType::Legs)]->LevelText(), "Lv. 4");
    EXPECT_EQ(cells[int(ItemType::Legs)]->item.Level, 0);
}

TEST_F(InventoryTest, ACellWithWidgetsButNoIconsShowsTheLevelKeepsItsPicturesAndSaysWhy) {
    auto* go = scene->CreateGameObject("Cell");
    auto* frame = go->AddComponent<engine::ui::Image>();
    auto* icon = scene->CreateGameObject("Icon", &go->transform())->AddComponent<engine::ui::Image>();
    auto* level = scene->CreateGameObject("Level", &go->transform())->AddComponent<engine::ui::Text>();
    // One sprite shared by both images lets the checks below prove by identity that neither
    // picture was replaced.
    auto empty = std::make_shared<engine::ui::Sprite>();
    frame->sprite = icon->sprite = empty;
    auto* cell = go->AddComponent<InventoryCell>();
    cell->itemIcon = icon;
    cell->rarityIcon = frame;
    cell->levelTMP = level;
    cell->Set(Make(ItemType::Gloves, 2, 1), nullptr);
    EXPECT_EQ(level->GetText(), "Lv. 2");
    EXPECT_EQ(frame->sprite, empty);
    EXPECT_EQ(icon->sprite, empty);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "InventoryCell.Set: icons is null; the Gloves cell"));
}
