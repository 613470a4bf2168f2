/*
 * Checks when a medkit station is placed and how the character's stay inside fills it up to its
 * use. Each filling test saves a health below 100 before it calls SpawnMedkit, since full health
 * yields no station, and then moves the player in or out by position and steps frames. The fill
 * runs from 0 to 1 in two seconds, and its end raises a global event that the fixture counts.
 */
#include "Battle/BattleInteract.h"

#include "Battle/BattleInteractItems.h"
#include "GlobalEventManager.h"
#include "support/BattleFixture.h"

using namespace engine;

namespace {
class BattleInteractTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        spawn = scene->CreateGameObject("BossSpawnPoint");
        // The players start at z = -20, 30 units from this point, so no fill begins until a test
        // moves them.
        spawn->transform().SetPosition({0, 0, 10});
        items = scene->CreateGameObject("Items")->AddComponent<BattleInteractItems>();
        GlobalEventManager::OnBattleInteractMedkit.AddListener([this] { ++used; });
    }
    GameObject* spawn = nullptr;
    BattleInteractItems* items = nullptr;
    int used = 0;
};
}  // namespace

TEST_F(BattleInteractTest, NoStationInTheLastOrABossSubAreaOrAtFullHealth) {
    PlayerController* player = MakePlayer({0, 0, -20});
    struct Case {
        const char* name;
        bool boss;
        int sub, max;
        bool hurt;
        bool placed;
    };
    // Each refused row breaks one condition only: sub-area 2 is the last of 3, the boss row uses
    // sub-area 0, and the full-health row is otherwise allowed.
    for (const Case& c : {Case{"last sub-area", false, 2, 3, true, false}, Case{"boss", true, 0, 3, true, false},
                          Case{"full health", false, 0, 3, false, false}, Case{"hurt, not last", false, 1, 3, true, true}}) {
        SCOPED_TRACE(c.name);
        player->Health()->SetLastSavedHealth(c.hurt ? 40 : 100);
        GameObject* station = items->SpawnMedkit(&spawn->transform(), c.boss, c.sub, c.max);
        EXPECT_EQ(station != nullptr, c.placed);
        if (station) {
            // The station becomes a child of the spawn point and stands exactly on it.
            EXPECT_EQ(station->transform().Parent(), &spawn->transform());
            EXPECT_EQ(station->transform().Position(), glm::vec3(0, 0, 10));
        }
    }
}

TEST_F(BattleInteractTest, AFillTakesTwoSecondsAndLeavingStartsItAgainFromZero) {
    PlayerController* player = MakePlayer({0, 0, -20});
    player->Health()->SetLastSavedHealth(40);
    GameObject* station = items->SpawnMedkit(&spawn->transform(), false, 0, 3);
    ASSERT_NE(station, nullptr);
    auto* interact = station->GetComponent<BattleInteract>();
    Frames(30, Step);  // the station grows in

    player->transform().SetPosition({0, 0, 10});
    // 1.8 s of the two seconds gives a fill of 0.9.
    Frames(int(1.8f / Step), Step);
    EXPECT_NEAR(interact->Fill(), 0.9f, 0.02f);
    EXPECT_EQ(used, 0);
    player->transform().SetPosition({0, 0, -20});
    Frames(3, Step);
    EXPECT_FLOAT_EQ(interact->Fill(), 0.0f);

    player->transform().SetPosition({0, 0, 10});
    // Had the earlier 0.9 been kept, 0.2 s would have finished the fill. No use after 1.9 s proves
    // the restart from zero.
    Frames(int(1.9f / Step), Step);
    EXPECT_EQ(used, 0);
    // The two extra steps make up for the fractions that int() cuts off.
    Frames(int(0.1f / Step) + 2, Step);
    EXPECT_EQ(used, 1);
    EXPECT_FALSE(station->ActiveSelf());
}

TEST_F(BattleInteractTest, OnlyTheLiveCharactersCollidersFillItOncePerStep) {
    PlayerController* player = MakePlayer({0, 0, -20});
    player->Health()->SetLastSavedHealth(40);
    // A second collider of the character inside the station must not double the fill.
    GameObject* arm = scene->CreateGameObject("Arm", &player->transform());
    arm->SetLayer(PhysicsLayers::NameToLayer("Player"));
    arm->AddComponent<engine::CapsuleCollider>()->SetRadius(0.3f);
    // Another Player-layer body that is not the character.
    GameObject* other = scene->CreateGameObject("Other");
    other->SetLayer(PhysicsLayers::NameToLayer("Player"));
    other->transform().SetPosition({0, 0, 10});
    // This body stands in the station from the start, so a fill of zero shows that the layer alone
    // does not count.
    other->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    other->AddComponent<engine::CapsuleCollider>();
    GameObject* station = items->SpawnMedkit(&spawn->transform(), false, 0, 3);
    auto* interact = station->GetComponent<BattleInteract>();
    Frames(20, Step);
    EXPECT_FLOAT_EQ(interact->Fill(), 0.0f);

    player->transform().SetPosition({0, 0, 10});
    // Half a fill per second over 25 steps. Counting the arm as well would give twice this value.
    Frames(25, Step);
    EXPECT_NEAR(interact->Fill(), 25 * Step * 0.5f, 0.015f);
}
