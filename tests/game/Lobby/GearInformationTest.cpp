/*
 * Checks how equipped items show up in the lobby: on the dressed figure, in the stats line and in
 * two popups. Equipping through the inventory updates the figure and the stats line, while some
 * tests call the viewer or its animator directly, also with values out of range. Popups go through
 * one factory, which keeps a later one waiting behind the open one. The press tests send pointer
 * down and up straight to a cell's watcher.
 */
#include <gtest/gtest.h>

#include "Lobby/Chest/GearUI.h"
#include "Lobby/InventoryCell.h"
#include "Lobby/ItemPressWatcher.h"
#include "Lobby/SkinViewer.h"
#include "Lobby/SkinViewerAnimator.h"
#include "Lobby/StatsUI.h"
#include "UI/EquippedGearInfoPanel.h"
#include "UI/TotalGearInformationPanel.h"
#include "UI/UIFactory.h"
#include "engine/core/Errors.h"
#include "engine/ui/ScriptedInput.h"
#include "support/LobbyFixture.h"

using namespace engine;

namespace {
Item Make(ItemType type, int level, float power, int skin = 1, ItemStats stats = {}) {
    Item it;
    it.Type = type;
    it.Level = level;
    it.SkinId = skin;
    it.Stats = stats;
    // Set after the copy of the stats, which would otherwise overwrite it.
    it.Stats.TotalCombatPower = power;
    return it;
}
ItemStats Stats(int hp, int atk, int def, int spd) {
    ItemStats s;
    s.Health = hp, s.Attack = atk, s.Defense = def, s.Speed = spd;
    return s;
}

class GearInformationTest : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        BootFrom("lobby_done.json");
    }
    SkinViewer* Viewer() const { return refs.lobbyController->_skinViewer; }
    UIFactory* Factory() const { return scene->FindObjectsOfType<UIFactory>().at(0); }
    ItemPressWatcher* Watcher(ItemType type) const {
        // Relies on the order of ItemType: values up to Boots lie under ClothCells, the later ones
        // under WeaponCells, and a cell object carries the name of its type.
        std::string column = int(type) <= int(ItemType::Boots) ? "ClothCells/" : "WeaponCells/";
        return scene->Find("Game/LobbyCanvas/" + column + ToString(type))->GetComponent<ItemPressWatcher>();
    }
    void Down(ItemPressWatcher* w) {
        ui::PointerEventData e;
        w->OnPointerDown(e);
    }
    void Up(ItemPressWatcher* w) {
        ui::PointerEventData e;
        w->OnPointerUp(e);
    }
};
}  // namespace

TEST_F(GearInformationTest, ClothingDressesItsOwnBodyPartAndAVestNothing) {
    struct Case {
        ItemType type;
        Handle<MeshRenderer> SkinViewer::*renderer;
    };
    const Case cases[] = {{ItemType::Head, &SkinViewer::_head},     {ItemType::Torso, &SkinViewer::_torso},
                          {ItemType::Legs, &SkinViewer::_legs},     {ItemType::Gloves, &SkinViewer::_gloves},
                          {ItemType::Boots, &SkinViewer::_boots}};
    SkinViewer* viewer = Viewer();
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.type));
        MeshRenderer* r = (viewer->*c.renderer).Get();
        ASSERT_TRUE(r);
        viewer->UpdateSkin(Make(c.type, 1, 1.0f, 2), GetIcons());
        EXPECT_TRUE(r->Enabled());
        EXPECT_EQ(r->GetMesh(), GetIcons()->GetItemMesh(c.type, 2));
        // With skin -1 there is no mesh to wear, so the renderer is turned off.
        viewer->UpdateSkin(Make(c.type, 1, 1.0f, -1), GetIcons());
        EXPECT_FALSE(r->Enabled());
    }
    // A vest has no renderer in the table; the five meshes are kept to show that dressing it
    // changes none of them.
    std::vector<MeshRef> before;
    for (const Case& c : cases) before.push_back((viewer->*c.renderer)->GetMesh());
    viewer->UpdateSkin(Make(ItemType::Vest, 3, 1.0f, 1), GetIcons());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ((viewer->*cases[i].renderer)->GetMesh(), before[i]);
    // The ten item types run from 0 to 9, so 10 is the first value past the end.
    EXPECT_THROW(viewer->UpdateSkin(Make(ItemType(10), 1, 1.0f), GetIcons()), ArgumentOutOfRange);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "SkinViewer.UpdateSkin.type - ArgumentOutOfRangeException"));
}

TEST_F(GearInformationTest, TheHeldModelFollowsTheStrongestWeaponOnly) {
    SkinViewer* viewer = Viewer();
    GameObject* pistol = viewer->WeaponModel();
    ASSERT_TRUE(pistol) << "the placeholder pistol (skin 1) is held from the start";
    EXPECT_EQ(pistol->Name(), "WeaponPreview/Pistol1");

    Inv()->EquipItem(Make(ItemType::Shotgun, 1, 5.0f, 1));  // weaker than the placeholder's 16
    EXPECT_EQ(viewer->WeaponModel(), pistol);
    // Power 40 beats the placeholder's 16, so the pistol model is destroyed and replaced. Skin 3
    // yields Rifle2, so the number in the model name is not the skin id.
    Inv()->EquipItem(Make(ItemType::Rifle, 2, 40.0f, 3));
    GameObject* rifle = viewer->WeaponModel();
    ASSERT_TRUE(rifle);
    EXPECT_EQ(rifle->Name(), "WeaponPreview/Rifle2");
    EXPECT_TRUE(pistol->IsDestroyed());
    Inv()->EquipItem(Make(ItemType::Rifle, 3, 41.0f, 3));  // same type and skin: no new model
    EXPECT_EQ(viewer->WeaponModel(), rifle);
    // This call bypasses the inventory. The refused grenade leaves the rifle's model and, below,
    // the rifle's animation layer in place.
    viewer->UpdateWeapon(Make(ItemType::Grenade, 1, 99.0f, 0));  // skin 0: nothing
    EXPECT_EQ(viewer->WeaponModel(), rifle);
    Animator* animator = viewer->_animation->_animator.Get();
    EXPECT_EQ(animator->GetLayerWeight(int(WeaponLayerAnimation::Rifle)), 1.0f);
}

TEST_F(GearInformationTest, OnlyTheHeldSetsLayerIsWeighted) {
    SkinViewerAnimator* animation = Viewer()->_animation.Get();
    Animator* animator = animation->_animator.Get();
    ASSERT_EQ(animator->LayerCount(), 6);
    // 0.5 is neither of the two weights expected on the other layers, so a write to layer 0 would
    // be noticed.
    animator->SetLayerWeight(0, 0.5f);
    // Value 0 matches none of the layers 1 to 5, so all of them go to 0.
    for (int value = 0; value <= 5; ++value) {
        animation->SetWeaponAnimation(WeaponLayerAnimation(value));
        for (int i = 1; i <= 5; ++i) EXPECT_EQ(animator->GetLayerWeight(i), i == value ? 1.0f : 0.0f) << value << " " << i;
        EXPECT_EQ(animator->GetLayerWeight(0), 0.5f) << "the base layer is left alone";
    }
    EXPECT_THROW(animation->SetWeaponAnimation(WeaponLayerAnimation(10)), ArgumentOutOfRange);
}

TEST_F(GearInformationTest, TheStatsLineAndTheTotalsPopupShowTheClothingWithTheStrongestWeapon) {
    Inv()->EquipItem(Make(ItemType::Head, 1, 1.0f, 1, Stats(10, 2, 15, 3)));
    Inv()->EquipItem(Make(ItemType::Torso, 1, 1.0f, 1, Stats(20, 10, 25, 5)));
    Item pistol = Make(ItemType::Pistol, 1, 30.0f, 1, Stats(10, 5, 6, 2));
    pistol.AdditionalAttributes = AdditionalAttributes(1.5f, 0.25f);
    Inv()->EquipItem(pistol);
    StatsUI* stats = Inv()->_statsUI;
    // Health is 10 + 20 from the clothing and 10 from the pistol; power is 1 + 1 + 30 = 32. The
    // other totals add up the same way, for instance attack 2 + 10 + 5 = 17.
    EXPECT_EQ(stats->hpTMP->GetText(), "40");
    EXPECT_EQ(stats->powerTMP->GetText(), "POWER: 32");

    Tap("Game/LobbyCanvas/GearInfoButton");
    GameObject* popup = scene->Find("Game/PopupCanvas/TotalGearPopup");
    ASSERT_TRUE(popup);
    auto* panel = popup->GetComponent<TotalGearInformationPanel>();
    EXPECT_EQ(panel->_hpTMP->GetText(), "40");
    EXPECT_EQ(panel->_atkTMP->GetText(), "17");
    EXPECT_EQ(panel->_defTMP->GetText(), "46");
    EXPECT_EQ(panel->_spdTMP->GetText(), "10");
    EXPECT_EQ(panel->_critTMP->GetText(), "1.50 %");
    EXPECT_EQ(panel->_vampTMP->GetText(), "0.25 %");
    // The legs raise the live health total to 140, but the open popup keeps its text.
    Inv()->EquipItem(Make(ItemType::Legs, 1, 1.0f, 1, Stats(100, 0, 0, 0)));
    EXPECT_EQ(panel->_hpTMP->GetText(), "40") << "the popup shows the totals as they were when it opened";
    Tap("Game/PopupCanvas/TotalGearPopup/Panel/CloseButton");
    Frames(1);
    EXPECT_FALSE(scene->Find("Game/PopupCanvas/TotalGearPopup"));
    EXPECT_FALSE(Factory()->IsPopupActive());
}

TEST_F(GearInformationTest, HoldingAFilledCellShowsItsCardUntilTheFingerLifts) {
    ItemPressWatcher* head = Watcher(ItemType::Head);
    Down(head);
    EXPECT_FALSE(head->Panel()) << "a placeholder opens nothing";

    Item helmet = Make(ItemType::Head, 4, 9.0f, 2);
    Inv()->EquipItem(helmet);
    Down(head);
    EquippedGearInfoPanel* panel = head->Panel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->_gearUI->_level->GetText(), "Lv. 4");
    // A second press without a lift must hand back the panel that is already open.
    Down(head);
    EXPECT_EQ(head->Panel(), panel);
    EXPECT_EQ(scene->FindObjectsOfType<EquippedGearInfoPanel>().size(), 1u) << "no second panel";
    Up(head);
    Frames(1);
    EXPECT_FALSE(head->Panel());
    EXPECT_FALSE(Factory()->IsPopupActive());

    // Behind another popup the card waits in the queue; lifting the finger drops it unseen.
    Tap("Game/LobbyCanvas/GearInfoButton");
    Down(head);
    ASSERT_TRUE(head->Panel());
    // The panel exists already but stays inactive while the totals popup is in front.
    EXPECT_FALSE(head->Panel()->gameObject().ActiveSelf());
    Up(head);
    Tap("Game/PopupCanvas/TotalGearPopup/Panel/CloseButton");
    Frames(1);
    EXPECT_FALSE(Factory()->IsPopupActive());
    // A leftover card would be inactive, so the search passes true to find such objects as well.
    EXPECT_TRUE(scene->FindObjectsOfType<EquippedGearInfoPanel>(true).empty());
}
