/*
 * Tests the panel that holds the player's four weapon slots: which slot is active, when it
 * changes, and what the slot widgets show. The fixture boots the game, then replaces the panel's
 * weapon prefabs with templates that create FakeWeapon. Load fills the inventory and has the panel
 * build its weapons from it; tests then change ammo, raise weapon events or press slot buttons and
 * look at the active slot, the widgets and the recorded calls.
 */
#include "Battle/BattleGunPanel.h"

#include <cmath>

#include "Battle/Player/PlayerController.h"
#include "Battle/Player/TouchControls.h"
#include "Lobby/Inventory.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

// A weapon whose numbers the test sets; it records what the panel asks of it.
class FakeWeapon : public Weapon {
public:
    // Static because the panel creates the weapons inside Load, so a test must set these numbers
    // before any instance exists.
    static inline float range = 8.0f;
    static inline int maxAmmo = 8;
    static inline float reloadTime = 1.5f;
    int shootingCalls = 0, stopCalls = 0, forced = 0;

    // Copies the static numbers at this moment, so a later change to them affects only weapons
    // loaded afterwards. Ammo starts full.
    void InitForPlayer(Transform*, Collider*, Rarity, float, AdditionalAttributes, ItemType) override {
        characteristics.range = range;
        characteristics.maxAmmo = maxAmmo;
        characteristics.reloadTime = reloadTime;
        _ammo.SetValue(maxAmmo);
        _reloadTimer.SetValue(reloadTime);
    }
    void Shooting(const glm::vec3&) override { ++shootingCalls; }
    void CantShooting() override { ++stopCalls; }
    // The order matters to listeners: OnEmptyAmmo is raised while isReloading is still false, and
    // the flag is set before OnReload.
    void ForceReload() override {
        ++forced;
        _ammo.SetValue(0);
        OnEmptyAmmo.Invoke();
        isReloading = true;
        OnReload.Invoke();
    }
    // Changes the count without raising OnEmptyAmmo, so a weapon can be empty without the panel
    // switching slots.
    void SetAmmo(int ammo) { _ammo.SetValue(ammo); }
    void SetReloading(bool on) { isReloading = on; }
};

class BattleGunPanelTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        BootToFirstMode();
        panel = refs.player.gunPanel;
        ASSERT_TRUE(panel);
        inventory = scene->FindObjectsOfType<Inventory>(true).front();
        panel->Init(inventory);
        // Records every change raised, including repeated ones for the same slot.
        panel->OnChangeWeapon.AddListener([this](WeaponLayerAnimation l) { changes.push_back(l); });
        // One template for each slot. The prefab lists below refer to them by name, Test/Gun0 to
        // Test/Gun3.
        for (int i = 0; i < 4; ++i)
            Scene::RegisterTemplate("Test/Gun" + std::to_string(i), [](Scene& s, Transform* parent) {
                GameObject* go = s.CreateGameObject("Gun", parent);
                go->AddComponent<FakeWeapon>()->_layerAnimation = WeaponLayerAnimation::Rifle;
                return go;
            });
        auto prefabs = std::make_shared<WeaponPrefabs>();
        prefabs->_pistols = {{"Test/Gun0", "", WeaponLayerAnimation::Handgun}};
        prefabs->_shotguns = {{"Test/Gun1", "", WeaponLayerAnimation::Shotgun}};
        prefabs->_rifles = {{"Test/Gun2", "", WeaponLayerAnimation::Rifle}};
        prefabs->_grenades = {{"Test/Gun3", "", WeaponLayerAnimation::Grenade}};
        // Replacing the prefabs after Init is enough, because they are read when equipment is
        // loaded.
        panel->_weaponPrefabs = prefabs;
    }
    void TearDown() override {
        // Statics outlive the test, so the defaults are restored for the next one.
        FakeWeapon::range = 8.0f;
        FakeWeapon::maxAmmo = 8;
        FakeWeapon::reloadTime = 1.5f;
        GameFixture::TearDown();
    }
    // Equips a weapon in each listed slot (skin 0 empties it) and loads the panel for a new character.
    void Load(std::initializer_list<int> loaded) {
        for (int slot = 0; slot < 4; ++slot) {
            Item item;
            // The slot number is an offset from Pistol in the enum, so slot 0 is the pistol and
            // slot 3 the type three places after it.
            item.Type = ItemType(int(ItemType::Pistol) + slot);
            item.SkinId = std::find(loaded.begin(), loaded.end(), slot) != loaded.end() ? 1 : 0;
            inventory->EquipItem(item);
        }
        // The character is created once in a test; a second Load keeps it and only rebuilds the
        // equipment.
        if (!player) {
            GameObject* go = scene->Instantiate("Player/Character");
            player = go->GetComponent<PlayerController>();
            player->Init(panel, inventory, scene->FindObjectsOfType<TouchControls>(true).front(), refs.player.aimCircle,
                         nullptr);
        }
        panel->LoadEquip(player);
    }
    // Gives null for an empty slot, so use the result only for a slot that was loaded.
    FakeWeapon* Gun(int slot) const { return dynamic_cast<FakeWeapon*>(panel->Slot(slot)->GetWeapon()); }
    BattleWeaponUI* View(int slot) const { return panel->Slot(slot)->BattleWeaponsUI(); }
    // Both steps are needed: the count marks the weapon as empty, and the event makes the panel
    // look for another slot.
    void RunDry(int slot) {
        Gun(slot)->SetAmmo(0);
        Gun(slot)->OnEmptyAmmo.Invoke();
    }

    BattleGunPanel* panel = nullptr;
    Inventory* inventory = nullptr;
    PlayerController* player = nullptr;
    std::vector<WeaponLayerAnimation> changes;
};

TEST_F(BattleGunPanelTest, ADryWeaponHandsOverToTheNextLoadedSlot) {
    Load({0, 1, 3});
    EXPECT_EQ(panel->ActiveWeapon(), 0);
    EXPECT_FLOAT_EQ(panel->ActiveRange(), 8.0f);
    EXPECT_EQ(panel->Slot(2)->GetWeapon(), nullptr);
    RunDry(0);
    EXPECT_EQ(panel->ActiveWeapon(), 1);
    // An empty slot can be selected from code, although its button cannot be tapped.
    panel->SelectWeapon(2);
    EXPECT_FLOAT_EQ(panel->ActiveRange(), 0.0f) << "an empty slot has no reach";
    EXPECT_EQ(changes.back(), WeaponLayerAnimation::Base);
    // The search begins after the active slot 2, not after slot 1 whose weapon ran dry.
    RunDry(1);
    EXPECT_EQ(panel->ActiveWeapon(), 3) << "from slot 2 the next loaded one is 3";
    // Slots 0 and 1 are already dry and slot 2 has no weapon. Emptying 3 without its event leaves
    // the panel nothing to switch to when the event of slot 1 arrives.
    Gun(3)->SetAmmo(0);
    RunDry(1);
    EXPECT_EQ(panel->ActiveWeapon(), 3) << "nothing else is loaded: the active slot stays";

    panel->SelectWeapon(3);
    Load({0, 1, 3});
    EXPECT_EQ(panel->ActiveWeapon(), 0) << "every load starts on slot 0";
}

TEST_F(BattleGunPanelTest, TapsSelectOnlyWhileThePlayerPlays) {
    Load({0, 1});
    auto* tap = View(1)->weaponButton.Get();
    tap->Press();
    EXPECT_EQ(panel->ActiveWeapon(), 0) << "not started yet: the character counts as dead";
    player->StartedInstantly();
    // Counted after the start, so that only the two taps below enter the difference.
    size_t before = changes.size();
    tap->Press();
    EXPECT_EQ(panel->ActiveWeapon(), 1);
    tap->Press();
    EXPECT_EQ(changes.size(), before + 2) << "tapping the active slot raises the change again";
    EXPECT_FALSE(View(2)->weaponButton->IsInteractable()) << "an empty slot cannot be tapped";
    // Shooting goes to the active slot 1 alone; the loaded weapon in slot 0 must see nothing.
    panel->Shoot({0, 1, 5});
    panel->StopShoot();
    EXPECT_EQ(Gun(1)->shootingCalls, 1);
    EXPECT_EQ(Gun(1)->stopCalls, 1);
    EXPECT_EQ(Gun(0)->shootingCalls, 0);
}

TEST_F(BattleGunPanelTest, TheLongPressForcesAReloadOnlyWhenHeld) {
    Load({0, 1, 3});
    player->StartedInstantly();
    // Holds a slot's button for the given number of frames and then lets go.
    auto press = [&](int slot, int frames) {
        View(slot)->weaponButton->onPointerDown.Invoke();
        Frames(frames);
        View(slot)->weaponButton->onPointerUp.Invoke();
    };
    View(0)->weaponButton->onPointerDown.Invoke();
    EXPECT_FALSE(View(0)->_longPressShow->ActiveSelf()) << "a full weapon shows no gauge";
    View(0)->weaponButton->onPointerUp.Invoke();
    // With 3 of 8 rounds the weapon is not full, so only the reload flag can be what keeps the
    // gauge hidden.
    Gun(1)->SetAmmo(3);
    Gun(1)->SetReloading(true);
    View(1)->weaponButton->onPointerDown.Invoke();
    EXPECT_FALSE(View(1)->_longPressShow->ActiveSelf()) << "a reloading weapon shows no gauge";
    View(1)->weaponButton->onPointerUp.Invoke();
    Gun(1)->SetReloading(false);

    // At 60 frames a second this is below the 0.33 s that a forced reload needs, so letting go
    // cancels it.
    press(1, 12);  // 0.2 s
    EXPECT_EQ(Gun(1)->forced, 0);
    EXPECT_FALSE(View(1)->_longPressShow->ActiveSelf());
    View(1)->weaponButton->onPointerDown.Invoke();
    EXPECT_TRUE(View(1)->_longPressShow->ActiveSelf());
    // About 0.42 s, held well past the limit; the count of 1 shows that one hold forces a single
    // reload.
    Frames(25);  // past 0.33 s
    EXPECT_EQ(Gun(1)->forced, 1);
    EXPECT_FLOAT_EQ(View(1)->_sliderLongPress->Value(), 1.0f);
    // Slot 0 is active, the forced reload has just emptied slot 1, and slot 2 has no weapon, which
    // leaves 3.
    EXPECT_EQ(panel->ActiveWeapon(), 3) << "the first loaded slot after the active one";
    View(1)->weaponButton->onPointerUp.Invoke();
    EXPECT_FALSE(View(1)->_longPressShow->ActiveSelf());
}

TEST_F(BattleGunPanelTest, SlotWidgetsNeverShowNaN) {
    // With both maximums at 0 the ammo and reload fractions would be 0/0. The widgets must show an
    // empty ammo bar and a full reload image instead.
    FakeWeapon::maxAmmo = 0;
    FakeWeapon::reloadTime = 0.0f;
    Load({0});
    ui::Slider* ammo = View(0)->_sliderAmmo.Get();
    ui::Image* reload = View(0)->_reloadImage.Get();
    EXPECT_EQ(ammo->Value(), 0.0f);
    EXPECT_EQ(reload->FillAmount(), 1.0f);
    EXPECT_EQ(View(0)->_sliderAmmoCountTMP->GetText(), "0");
    FakeWeapon::maxAmmo = 8;
    FakeWeapon::reloadTime = 1.5f;
    // Loading again builds a weapon with the restored numbers.
    Load({0});
    // The bar stops at 0 for -1 of 8, while the text shows the count as it is.
    Gun(0)->SetAmmo(-1);  // a hit still pending when the reload began
    EXPECT_EQ(View(0)->_sliderAmmo->Value(), 0.0f);
    EXPECT_EQ(View(0)->_sliderAmmoCountTMP->GetText(), "-1");
    EXPECT_FALSE(std::isnan(View(0)->_reloadImage->FillAmount()));
}

TEST_F(BattleGunPanelTest, AWeaponWithoutATemplateLeavesItsSlotEmpty) {
    // Works on a copy, which keeps the rifle and grenade lists and leaves the fixture's prefabs
    // untouched.
    auto prefabs = std::make_shared<WeaponPrefabs>(*panel->_weaponPrefabs);
    prefabs->_pistols = {{"Test/Missing", "", WeaponLayerAnimation::Handgun}};
    // Two different failures: Test/Missing is not registered at all, while this template creates
    // an object that has no weapon on it.
    Scene::RegisterTemplate("Test/NoWeapon", [](Scene& s, Transform* parent) { return s.CreateGameObject("Empty", parent); });
    prefabs->_shotguns = {{"Test/NoWeapon", "", WeaponLayerAnimation::Shotgun}};
    panel->_weaponPrefabs = prefabs;
    // Drops messages from the boot, so only those of the following Load are counted.
    Log::ClearCaptured();
    Load({0, 1});
    EXPECT_EQ(panel->Slot(0)->GetWeapon(), nullptr);
    EXPECT_EQ(panel->Slot(1)->GetWeapon(), nullptr);
    EXPECT_FLOAT_EQ(panel->ActiveRange(), 0.0f);
    EXPECT_FALSE(View(0)->weaponButton->IsInteractable());
    int errors = 0;
    // Counts only errors that name one of the two templates, so unrelated errors do not help the
    // check to pass.
    for (const auto& e : Log::Captured())
        errors += e.level == LogLevel::Error && (e.message.find("Test/Missing") != std::string::npos ||
                                                 e.message.find("Test/NoWeapon") != std::string::npos);
    EXPECT_GE(errors, 2);
}

}  // namespace
