/*
 * Checks that clothing items change the meshes of the character's body parts and that other items
 * leave them alone. SetUp loads the real icon data, and the test passes made-up items to
 * UpdateSkin and compares the renderers with the meshes the icons return.
 */
#include "Battle/Player/PlayerSkinViewer.h"

#include "ScriptableObject/Icons.h"
#include "engine/core/Errors.h"
#include "support/PlayerCharacterFixture.h"

using namespace engine;

namespace {

class PlayerSkinViewerTest : public PlayerCharacterFixture {
protected:
    void SetUp() override {
        PlayerCharacterFixture::SetUp();
        icons = scene->CreateGameObject("Icons")->AddComponent<Icons>();
        ASSERT_TRUE(icons->LoadFile(std::string(GAME_DATA_DIR) + "/icons.json"));
        icons->Init();
        // Must be set before MakePlayer, because the character is built from these assets.
        assets.icons = icons;
        player = MakePlayer();
        skins = player->GetComponent<PlayerSkinViewer>();
    }
    static Item Make(ItemType type, int skin) {
        Item item;
        item.Type = type;
        item.SkinId = skin;
        return item;
    }
    Icons* icons = nullptr;
    PlayerController* player = nullptr;
    PlayerSkinViewer* skins = nullptr;
};

TEST_F(PlayerSkinViewerTest, EachClothingItemDressesItsPartsAndANegativeSkinHidesThem) {
    ASSERT_EQ(skins->_legs.size(), 2u);
    skins->UpdateSkin(Make(ItemType::Legs, 2));
    for (auto& leg : skins->_legs) {
        EXPECT_TRUE(leg->Enabled());
        EXPECT_EQ(leg->GetMesh(), icons->GetItemMesh(ItemType::Legs, 2)) << "both legs together";
    }
    skins->UpdateSkin(Make(ItemType::Head, -1));
    EXPECT_FALSE(skins->_head.front()->Enabled());
    // Taken after the head was hidden and before the vest and rifle are applied, so both the mesh
    // and the visibility of the torso can be compared.
    auto before = skins->_torso.front()->GetMesh();
    bool torsoOn = skins->_torso.front()->Enabled();
    skins->UpdateSkin(Make(ItemType::Vest, 3));
    skins->UpdateSkin(Make(ItemType::Rifle, 2));
    EXPECT_EQ(skins->_torso.front()->GetMesh(), before) << "the vest and the weapons change nothing";
    EXPECT_EQ(skins->_torso.front()->Enabled(), torsoOn);
    Log::ClearCaptured();
    // The cast makes a type that UpdateSkin does not handle: it must both log the message and
    // throw.
    EXPECT_THROW(skins->UpdateSkin(Make(ItemType(12), 1)), ArgumentOutOfRange);
    ASSERT_FALSE(Log::Captured().empty());
    EXPECT_EQ(Log::Captured().back().message, "PlayerSkinViewer.UpdateSkin.type - ArgumentOutOfRangeException");
}

}  // namespace
