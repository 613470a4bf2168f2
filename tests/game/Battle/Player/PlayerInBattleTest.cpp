/*
 * Plays the shooting from end to end in the booted game, with the real panel, inventory, pistol
 * and controls. SetUp boots to the first mode and adds a floor and a target that records its hits;
 * StartPlayer then creates the character, loads its equipment and begins play. The tests run whole
 * frames and judge by the ammunition text, the reload display and the damage the target received.
 */
#include "Battle/BattleGunPanel.h"
#include "Battle/Player/PlayerController.h"
#include "Battle/Player/PlayerHealth.h"
#include "Battle/Player/TouchControls.h"
#include "Lobby/Inventory.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "support/FakeDamageable.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

// The game on a fresh save, with the tutorial pistol, a floor and one stand-in enemy 6 ahead.
class PlayerInBattleTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        BootToFirstMode();
        panel = refs.player.gunPanel;
        inventory = scene->FindObjectsOfType<Inventory>(true).front();
        panel->Init(inventory);
        GameObject* floor = scene->CreateGameObject("Floor");
        // The box is 1 high and centred at -0.5, so its top lies at y 0, where the character and
        // the enemy stand.
        floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<BoxCollider>()->SetSize({60.0f, 1.0f, 60.0f});
        GameObject* enemy = scene->CreateGameObject("Enemy");
        enemy->SetLayer(PhysicsLayers::NameToLayer("Enemy"));
        enemy->transform().SetPosition({0.0f, 0.0f, 6.0f});
        auto* body = enemy->AddComponent<CapsuleCollider>();
        body->SetCenter({0.0f, 0.9f, 0.0f});
        // The enemy has two colliders on separate layers: the solid body on the parent and this
        // trigger, which carries the component that records the damage.
        GameObject* hurt = scene->CreateGameObject("Hurtbox", &enemy->transform());
        hurt->SetLayer(PhysicsLayers::NameToLayer("EnemyDamageable"));
        auto* box = hurt->AddComponent<CapsuleCollider>();
        box->SetCenter({0.0f, 0.9f, 0.0f});
        box->SetIsTrigger(true);
        target = hurt->AddComponent<FakeDamageable>();
    }
    void StartPlayer() {
        GameObject* go = scene->Instantiate("Player/Character", refs.player.battle ? &refs.player.battle->transform() : nullptr);
        ASSERT_TRUE(go);
        player = go->GetComponent<PlayerController>();
        player->Init(panel, inventory, scene->FindObjectsOfType<TouchControls>(true).front(), refs.player.aimCircle, nullptr);
        // LoadEquip takes the character, so it comes after Init, and a frame runs before play
        // starts.
        panel->LoadEquip(player);
        Frames(1);
        player->StartedInstantly();
    }
    std::string Count() const { return panel->Slot(0)->BattleWeaponsUI()->_sliderAmmoCountTMP->GetText(); }
    bool Reloading() const { return panel->Slot(0)->BattleWeaponsUI()->_reloadTimerShow->ActiveSelf(); }

    BattleGunPanel* panel = nullptr;
    Inventory* inventory = nullptr;
    PlayerController* player = nullptr;
    FakeDamageable* target = nullptr;
};

TEST_F(PlayerInBattleTest, ThePistolEmptiesItsMagazineIntoTheEnemyAndReloads) {
    StartPlayer();
    EXPECT_EQ(player->Health()->MaxHealth(), 507) << "the placeholders' health";
    EXPECT_EQ(Count(), "8");
    // One counter runs through the first three waits, so 120, 240 and 600 limit the total and not
    // each wait. The limits keep a gun that never fires from hanging the test.
    int frames = 0;
    while (Count() == "8" && frames++ < 120) Frames(1);
    EXPECT_EQ(Count(), "7");
    while (target->hits.empty() && frames++ < 240) Frames(1);
    ASSERT_FALSE(target->hits.empty());
    EXPECT_EQ(target->hits.front().value, 28);
    while (!Reloading() && frames++ < 600) Frames(1);
    ASSERT_TRUE(Reloading()) << "eight shots empty the magazine";
    int reloadFrames = 0;
    while (Reloading() && reloadFrames++ < 200) Frames(1);
    // At 60 frames per second 1.5 s are 90 frames, and the tolerance allows about 84 to 96.
    EXPECT_NEAR(reloadFrames / 60.0, 1.5, 0.1);
    EXPECT_EQ(Count(), "8");
    for (const auto& hit : target->hits) EXPECT_EQ(hit.value, 28);
}

TEST_F(PlayerInBattleTest, AWallBetweenThemStopsTheFire) {
    GameObject* wall = scene->CreateGameObject("Wall");
    wall->SetLayer(PhysicsLayers::NameToLayer("Obstacle"));
    wall->transform().SetPosition({0.0f, 1.0f, 3.0f});
    wall->AddComponent<BoxCollider>()->SetSize({4.0f, 2.0f, 0.3f});
    StartPlayer();
    // As long as the other test allows for the first shot, so an unchanged count means the wall
    // held the fire.
    Frames(120);
    EXPECT_EQ(Count(), "8");
    EXPECT_TRUE(target->hits.empty());
}

}  // namespace
