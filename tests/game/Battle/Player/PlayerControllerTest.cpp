/*
 * Checks the life cycle of the player character: its play and dead flags, its parent, its death,
 * its movement and the static query for the current instance. The tests take a character from
 * MakePlayer, which is not yet in play, and move it on with calls such as StartedInstantly or with
 * global events. Health, ragdoll, controls and movement are then read back, to show that they
 * change together with the state.
 */
#include "Battle/Player/PlayerController.h"

#include "Battle/Enemy/Ragdoll.h"
#include "Battle/Player/PlayerHealth.h"
#include "Battle/Player/PlayerMovement.h"
#include "engine/anim/CharacterRig.h"
#include "engine/physics/Rigidbody.h"
#include "support/PlayerCharacterFixture.h"

using namespace engine;

namespace {

class PlayerControllerTest : public PlayerCharacterFixture {};

TEST_F(PlayerControllerTest, StatesSetPlayFlagDeadFlagAndParent) {
    PlayerController* player = MakePlayer();
    ASSERT_TRUE(player);
    PlayerHealth* health = player->Health();
    GameObject* cabin = scene->CreateGameObject("Cabin");
    cabin->transform().SetPosition({3.0f, 0.0f, 5.0f});
    GameObject* exit = scene->CreateGameObject("ExitCabin");
    struct Case {
        const char* state;
        std::function<void()> enter;
        bool enabled;
        bool dead;
        Transform* parent;
    };
    // The cases are one sequence, not separate set-ups: each starts from the state the one before
    // left, so their order matters. The first does nothing and checks what MakePlayer hands over.
    // The time-out sets the dead flag but leaves the parent alone, and the extension brings the
    // same character back into play.
    std::vector<Case> cases = {
        {"created", [] {}, false, true, nullptr},
        {"in the arrival cabin", [&] { player->StartedInElevator(&cabin->transform()); }, false, true, &cabin->transform()},
        {"playing", [&] { player->StartedInstantly(); }, true, false, &level->transform()},
        {"in the exit cabin", [&] { player->DisableInElevator(&exit->transform()); }, false, false, &exit->transform()},
        {"playing again", [&] { player->StartedInstantly(); }, true, false, &level->transform()},
        {"timed out", [] { GlobalEventManager::AreaTimerTimedOut(); }, false, true, &level->transform()},
        {"extra time", [&] { player->AreaTimerExtend(); }, true, false, &level->transform()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        c.enter();
        EXPECT_EQ(player->IsEnable(), c.enabled);
        EXPECT_EQ(player->IsPlayerDead(), c.dead);
        EXPECT_EQ(PlayerController::IsInstanceDead(), c.dead);
        EXPECT_EQ(player->transform().Parent(), c.parent);
        EXPECT_EQ(controls.active, c.enabled);
    }
    // The arrival cabin put it there, and no later change of parent may move it. The exit cabin
    // stands elsewhere, so taking over its position would show here.
    EXPECT_EQ(player->transform().Position(), glm::vec3(3.0f, 0.0f, 5.0f)) << "placed at the cabin's spot";
    EXPECT_EQ(health->CurrentHealth(), health->MaxHealth()) << "the time-out and its extension keep the health";
    EXPECT_FALSE(player->gameObject().GetComponentInChildren<CharacterRig>()->IsRagdollActive()) << "a time-out leaves it standing";
}

TEST_F(PlayerControllerTest, DeathRaisesTheKillOnceAfterTheRagdoll) {
    PlayerController* player = MakePlayer();
    player->StartedInstantly();
    auto* rig = player->gameObject().GetComponentInChildren<CharacterRig>();
    std::vector<bool> ragdollAtKill;
    // Stores the ragdoll state at the moment of the event. The length of the list counts how often
    // the kill was raised, and its entry proves that the ragdoll came first.
    GlobalEventManager::OnPlayerKilled.AddListener([&] { ragdollAtKill.push_back(rig->IsRagdollActive()); });
    PlayerHealth* health = player->Health();
    health->TakeDamage(health->MaxHealth(), false, nullptr);
    // The character is already dead, so this hit must not raise a second kill.
    health->TakeDamage(10, false, nullptr);
    ASSERT_EQ(ragdollAtKill.size(), 1u);
    EXPECT_TRUE(ragdollAtKill[0]);
    EXPECT_FALSE(player->IsEnable());
    EXPECT_TRUE(player->IsPlayerDead());
    EXPECT_FALSE(player->HealthCollider()->Enabled());
}

TEST_F(PlayerControllerTest, OnlyPlayMovesTheCharacterAndTheBoundsPutItBackAtTheOrigin) {
    PlayerController* player = MakePlayer();
    player->transform().SetPosition({1.0f, 0.0f, 1.0f});
    controls.move = {1.0f, 0.0f, 0.0f};
    controls.active = true;  // pushed, but play is off
    Steps(10);
    EXPECT_NEAR(player->Position().x, 1.0f, 1e-4f);
    controls.active = false;
    player->StartedInstantly();
    // At a fixed step of 0.02 s, 25 steps are half a second, so 4 units per second carry it 2
    // units, from x 1 to 3.
    Steps(25);
    EXPECT_NEAR(player->Position().x, 3.0f, 0.15f) << "4 units per second, less the floor's friction";
    auto* movement = player->GetComponent<PlayerMovement>();
    // Saved to show that leaving the bounds resets position and velocity but keeps the facing, the
    // last direction and play itself.
    glm::quat turned = movement->Rotator()->LocalRotation();
    player->OutOfBounds();
    EXPECT_EQ(player->Position(), glm::vec3(0.0f));
    EXPECT_EQ(player->GetComponent<Rigidbody>()->Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(movement->Rotator()->LocalRotation(), turned);
    EXPECT_EQ(movement->LastNormalizedMoveVector(), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(player->IsEnable());
    Steps(5);
    EXPECT_GT(player->Position().x, 0.3f) << "play goes on";
}

TEST_F(PlayerControllerTest, AnEmptyOrDestroyedInstanceReadsAsDead) {
    EXPECT_TRUE(PlayerController::IsInstanceDead());
    PlayerController* player = MakePlayer();
    player->StartedInstantly();
    EXPECT_FALSE(PlayerController::IsInstanceDead());
    // The query must answer dead straight after Destroy, before another step has run.
    scene->Destroy(&player->gameObject());
    EXPECT_TRUE(PlayerController::IsInstanceDead());
    Steps(1);
    GlobalEventManager::AreaTimerTimedOut();  // the destroyed character's listeners are gone
}

}  // namespace
