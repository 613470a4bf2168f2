// The behaviours over the baked test level: the player search, patrol routes, the chase's stop
// distance and the attack's aim and fire.
#include "Battle/Enemy/AttackBehaviour.h"
#include "Battle/Enemy/ChaseBehaviour.h"
#include "Battle/Enemy/EnemyNavigation.h"
#include "Battle/Enemy/IdleBehaviour.h"
#include "Battle/Enemy/PatrolBehaviour.h"
#include "Battle/Enemy/PatrolEnemy.h"
#include "Battle/Player/PlayerController.h"
#include "Battle/Player/PlayerHealth.h"
#include "Battle/Weapons/Weapon.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "support/SceneFixture.h"
#include "support/TestLevel.h"

#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <tuple>
#include <vector>

namespace {

// A weapon whose range, attack and reload flags the test sets, recording its shots.
class ScriptedWeapon : public Weapon {
public:
    // The setters write the base weapon's own fields, so the behaviours read them as they would a
    // real weapon's state.
    void SetRange(float r) { characteristics.range = r; }
    void SetReloading(bool v) { isReloading = v; }
    void SetStartedAttack(bool v) { isStartedAttack = v; }
    // Records the aim point instead of firing, so a test can check both that a shot came and where
    // it was aimed.
    void Shooting(const glm::vec3& target) override { shots.push_back(target); }
    void CantShooting() override { ++cantShooting; }
    std::vector<glm::vec3> shots;
    int cantShooting = 0;
};

// Builds the level, its nav mesh, a living player and one enemy at (-16, 0, -16) out of single
// components, with no EnemyController. Each test therefore ticks a behaviour by hand and advances
// time itself with Frames.
class EnemyBehavioursTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::PhysicsLayers::ResetDefaults();
        // A fixed seed makes random draws, such as the chase depth, repeat from run to run.
        engine::Random::InitState(3);
        TestLevel::Load().Spawn(*scene);
        auto* surface = scene->CreateGameObject("NavSurface")->AddComponent<engine::NavMeshSurface>();
        surface->layerMask = 1u << 12;
        // A fatal failure here leaves SetUp early and googletest then skips the test body, so the
        // pointers set below are not used while still null.
        ASSERT_TRUE(surface->BuildNavMesh());
        auto* p = scene->CreateGameObject("Player");
        player = p->AddComponent<PlayerController>();
        health = p->AddComponent<PlayerHealth>();
        // The health reference is wired by hand, because the player is assembled in code here.
        player->_health = health;
        health->SetMaxValue(500);
        health->SetIsDead(false);
        // The instance is static and outlives a test, so TearDown has to reset it before the scene
        // that owns the player goes away.
        PlayerController::Instance = player;
        MakeEnemy({-16, 0, -16});
        Frames(1, 0.02f);
    }
    void TearDown() override {
        // Scripted floats are global too; a value left unread would otherwise be drawn by the next
        // test.
        engine::Random::ClearScript();
        PlayerController::Instance.Reset();
        SceneFixture::TearDown();
    }
    // Makes the enemy and points the fixture's members at its parts. The agent starts disabled and
    // stays so until EnemyNavigation::Init runs, which tests that need no walking leave out.
    void MakeEnemy(glm::vec3 at) {
        enemy = scene->CreateGameObject("Enemy");
        enemy->transform().SetPosition(at);
        auto* body = enemy->AddComponent<engine::Rigidbody>();
        // Kinematic, so forces and gravity don't move the body and its position comes from the
        // navigation or the test.
        body->SetIsKinematic(true);
        auto* agent = enemy->AddComponent<engine::NavMeshAgent>();
        agent->SetEnabled(false);
        // The rotator is a child that turns on its own; the enemy's root keeps its orientation,
        // and the behaviours take their facing from the rotator.
        rotator = scene->CreateGameObject("Rotator", &enemy->transform());
        nav = enemy->AddComponent<EnemyNavigation>();
        nav->_agent = agent;
        nav->_rigidbody = body;
        weapon = enemy->AddComponent<ScriptedWeapon>();
        patrol = enemy->AddComponent<PatrolEnemy>();
    }
    // Enables the agent and puts it on the mesh with a speed of 3. Call it before anything that
    // walks, warps or reads the agent's speed.
    void InitNav() { nav->Init(nullptr, &rotator->transform(), 3.0f); }
    // Sets the view direction. The root is not rotated, so the local yaw is also the world yaw: 0
    // looks along +z and 90 along +x.
    void Face(float yawDegrees) {
        rotator->transform().SetLocalRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
    }
    void PlacePlayer(glm::vec3 at) { player->transform().SetPosition(at); }

    PlayerController* player = nullptr;
    PlayerHealth* health = nullptr;
    engine::GameObject* enemy = nullptr;
    engine::GameObject* rotator = nullptr;
    EnemyNavigation* nav = nullptr;
    ScriptedWeapon* weapon = nullptr;
    PatrolEnemy* patrol = nullptr;
};

TEST_F(EnemyBehavioursTest, SearchFindsThePlayerWithinRadiusViewAndClearLine) {
    // The enemy at (-16, 0, -16) faces +z; radius 8.
    struct Case {
        const char* name;
        glm::vec3 player;
        float facing;
        EnemyState expected;
    };
    const float r = 8.0f;
    // Places a point by angle from +z and distance from the enemy: sine goes to x and cosine to z,
    // so at(0, 8) is (-16, 0, -8) and at(180, 3) is (-16, 0, -19), right behind.
    auto at = [](float angleDeg, float dist) {
        float a = glm::radians(angleDeg);
        return glm::vec3(-16.0f + std::sin(a) * dist, 0.0f, -16.0f + std::cos(a) * dist);
    };
    // The first three cases vary distance straight ahead, the next three vary the angle at
    // distance 5, well inside the radius, so one limit is tested at a time. Both limits are
    // inclusive: 8 units and 75 degrees to either side still find the player.
    const std::vector<Case> cases = {
        {"at the radius", at(0, r), 0, EnemyState::Chase},
        {"just under the radius", at(0, r - 0.01f), 0, EnemyState::Chase},
        {"just over the radius", at(0, r + 0.01f), 0, EnemyState::Idle},
        {"74 degrees", at(74, 5), 0, EnemyState::Chase},
        {"75 degrees, on the edge", at(75, 5), 0, EnemyState::Chase},
        {"76 degrees", at(76, 5), 0, EnemyState::Idle},
        {"behind", at(180, 3), 0, EnemyState::Idle},
        {"turned toward it", at(180, 3), 180, EnemyState::Chase},
    };
    for (const Case& c : cases) {
        // A new behaviour for each case, because its first tick searches at once; a reused one
        // would still be waiting out the cooldown of the search before.
        IdleBehaviour idle(&enemy->transform(), nav, player, &rotator->transform(), nullptr, r);
        Face(c.facing);
        PlacePlayer(c.player);
        EXPECT_EQ(idle.Idle(EnemyState::Idle), c.expected) << c.name;
    }
    // Wall or no wall: the crate at (-8, -8) hides a player diagonally behind it.
    enemy->transform().SetPosition({-10.5f, 0, -10.5f});
    // In the first pair the player is about 7.07 units away and dead ahead at 45 degrees, inside
    // both limits, so the crate alone can hide it. In the second it stands 5 units ahead along a
    // line that passes beside the crate.
    for (auto [player, facing, expected] : std::vector<std::tuple<glm::vec3, float, EnemyState>>{
             {{-5.5f, 0, -5.5f}, 45.0f, EnemyState::Idle}, {{-10.5f, 0, -5.5f}, 0.0f, EnemyState::Chase}}) {
        // The loop's structured binding hides the fixture's player member, hence the this->.
        IdleBehaviour idle(&enemy->transform(), nav, this->player, &rotator->transform(), nullptr, r);
        Face(facing);
        PlacePlayer(player);
        EXPECT_EQ(idle.Idle(EnemyState::Idle), expected);
    }
}

TEST_F(EnemyBehavioursTest, SearchRunsEveryTenthOfASecondAndNotWhileThePlayerIsDead) {
    IdleBehaviour idle(&enemy->transform(), nav, player, &rotator->transform(), nullptr, 8.0f);
    PlacePlayer({-16, 0, -20});  // behind: every search fails
    EXPECT_EQ(idle.Idle(EnemyState::Idle), EnemyState::Idle);  // first tick searches
    // A failed search puts the full interval back on the timer.
    EXPECT_NEAR(idle.SearchTimer(), 0.1f, 1e-6f);
    PlacePlayer({-16, 0, -12});  // in view now
    // Half of the 0.1 s interval passes, so the next tick must answer Idle although the player now
    // stands 4 units ahead.
    Frames(1, 0.05f);
    EXPECT_EQ(idle.Idle(EnemyState::Idle), EnemyState::Idle);  // the cooldown still runs
    health->SetIsDead(true);
    float timer = idle.SearchTimer();
    // These 0.15 s would use up the remaining cooldown if it ran while the player is dead; the
    // unchanged timer below shows that it doesn't.
    Frames(3, 0.05f);
    EXPECT_EQ(idle.Idle(EnemyState::Idle), EnemyState::Idle);
    EXPECT_FLOAT_EQ(idle.SearchTimer(), timer);  // stopped
    health->SetIsDead(false);
    // The remaining 0.05 s runs out on this frame, so the tick after it searches and finds the
    // player.
    Frames(1, 0.05f);
    EXPECT_EQ(idle.Idle(EnemyState::Idle), EnemyState::Chase);
}

TEST_F(EnemyBehavioursTest, PatrolRoutesLoopOrPingPongAndTargetTheEndTwice) {
    InitNav();
    PlacePlayer({16, 0, 16});  // far away
    const glm::vec3 a{-16, 0, -16}, b{-13, 0, -16}, c{-13, 0, -13};
    patrol->patrolPoints = {PatrolPoint(a), PatrolPoint(b), PatrolPoint(c)};
    // Walks a fresh behaviour along the route and returns the sequence of target indices, starting
    // with the one chosen by StartBehaviour.
    auto run = [&](bool pingPong, int steps) {
        PatrolBehaviour behaviour(&enemy->transform(), player, &rotator->transform(), nav, patrol, 8.0f, pingPong);
        behaviour.StartBehaviour();
        std::vector<int> targets{behaviour.CurrentPatrolIndex()};
        // The cap of 6000 frames, 120 s of game time, ends the loop if the enemy gets stuck; the
        // comparison then fails on a short list instead of hanging.
        for (int i = 0; i < 6000 && int(targets.size()) < steps; ++i) {
            // Index and direction are read before the tick, since Patrol may change either one
            // when a point is reached.
            int before = behaviour.CurrentPatrolIndex();
            bool forward = behaviour.IsMovingForward();
            behaviour.Patrol(EnemyState::Patrol);
            // A step that keeps the index (the turn at an end) still counts as a visit.
            if (behaviour.CurrentPatrolIndex() != before || behaviour.IsMovingForward() != forward)
                targets.push_back(behaviour.CurrentPatrolIndex());
            Frames(1, 0.02f);
        }
        return targets;
    };
    EXPECT_EQ(run(false, 4), (std::vector<int>{0, 1, 2, 0}));
    // The first run ends near the last point, so the agent is put back at the first before the
    // second route starts.
    nav->Warp(a);
    // Reaching an end flips the direction and keeps the index, so the end is targeted again before
    // the way back: 2, 2, 1, then 0, 0, 1.
    EXPECT_EQ(run(true, 8), (std::vector<int>{0, 1, 2, 2, 1, 0, 0, 1}));
}

TEST_F(EnemyBehavioursTest, PatrolWithOnePointStaysThereAndWithNoneLogsOnEveryEntry) {
    InitNav();
    PlacePlayer({16, 0, 16});
    patrol->patrolPoints = {PatrolPoint({-14, 0, -16})};
    PatrolBehaviour one(&enemy->transform(), player, &rotator->transform(), nav, patrol, 8.0f, false);
    patrol->patrolPoints.clear();  // copied at construction
    one.StartBehaviour();
    // At speed 3 the 2 units to the point take under a second; the rest of the 4 s checks that the
    // enemy stays there and keeps patrolling.
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(one.Patrol(EnemyState::Patrol), EnemyState::Patrol);
        Frames(1, 0.02f);
    }
    EXPECT_EQ(one.CurrentPatrolIndex(), 0);
    EXPECT_NEAR(glm::distance(enemy->transform().Position(), glm::vec3(-14, 0, -16)), 0.0f, 0.3f);

    PatrolBehaviour none(&enemy->transform(), player, &rotator->transform(), nav, patrol, 8.0f, false);
    none.StartBehaviour();
    none.EndBehaviour();
    none.StartBehaviour();
    // One error for each of the two starts of the empty route, so the message belongs to
    // StartBehaviour and not to construction. The one-point patrol adds none.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 2);
    PlacePlayer({-14, 0, -12});  // in view: the search still runs
    Face(0);
    EXPECT_EQ(none.Patrol(EnemyState::Patrol), EnemyState::Chase);
}

TEST_F(EnemyBehavioursTest, ChaseStopsInsideTheRangeButNeverBeyondIt) {
    // The stop radius is the range less the depth, kept at 1 or more, but not above the range
    // itself. For example 5 - 1 = 4; 1.2 - 0.3 = 0.9 is raised to 1; with range 0.8 that floor
    // would lie outside the weapon's reach, so 0.8 is used.
    const std::vector<std::tuple<float, float, float>> cases = {
        // range, depth, stop radius
        {0.8f, 0.3f, 0.8f}, {0.8f, 1.0f, 0.8f}, {1.2f, 0.3f, 1.0f},
        {1.2f, 1.0f, 1.0f}, {5.0f, 0.3f, 4.7f}, {5.0f, 1.0f, 4.0f},
    };
    InitNav();
    PlacePlayer({16, 0, 16});
    for (auto [range, depth, expected] : cases) {
        EXPECT_FLOAT_EQ(ChaseBehaviour::AdjustedRadius(range, depth), expected);
        weapon->SetRange(range);
        ChaseBehaviour chase(nav, player, weapon, false);
        // StartBehaviour maps a unit random float onto a depth from 0.3 to 1, so the wanted depth
        // is turned back into that float: 0.3 gives 0 and 1 gives 1.
        engine::Random::ScriptFloats({(depth - 0.3f) / 0.7f});
        chase.StartBehaviour();
        EXPECT_NEAR(chase.AdjustedAttackRadius(), expected, 1e-5f) << range << " " << depth;
    }
}

TEST_F(EnemyBehavioursTest, ChaseInRangeAttacksOnItsFirstTickWithoutMoving) {
    InitNav();
    weapon->SetRange(5.0f);
    // The player is 3 units away, while range 5 gives a stop radius between 4 and 4.7, so the
    // enemy is in range whatever depth is drawn.
    PlacePlayer({-16, 0, -13});
    ChaseBehaviour chase(nav, player, weapon, false);
    chase.StartBehaviour();
    EXPECT_TRUE(chase.CanInstantlyAttackFlag());
    // Starting the chase in range must not set the agent running, and the tick below must leave no
    // move request behind.
    EXPECT_FLOAT_EQ(nav->Agent()->Speed(), 0.0f);
    EXPECT_EQ(chase.Chase(EnemyState::Chase), EnemyState::Attack);
    EXPECT_FALSE(nav->ShouldMove());
}

TEST_F(EnemyBehavioursTest, AShortWeaponStillStrikesAfterTheChase) {
    InitNav();
    weapon->SetRange(0.8f);
    PlacePlayer({-12, 0, -16});
    ChaseBehaviour chase(nav, player, weapon, false);
    // The shoot delay is 0, so what comes before the first shot is mainly the turn toward the
    // player.
    AttackBehaviour attack(nav, player, nullptr, weapon, 0.0f, false);
    chase.StartBehaviour();
    EnemyState s = EnemyState::Chase;
    // Up to 6 s for a walk of about 3.2 units at speed 3; the assertion after the loop tells an
    // arrival from a timeout.
    for (int i = 0; i < 300 && s == EnemyState::Chase; ++i) {
        s = chase.Chase(s);
        Frames(1, 0.02f);
    }
    ASSERT_EQ(s, EnemyState::Attack);
    attack.StartBehaviour();
    for (int i = 0; i < 60 && weapon->shots.empty(); ++i) {
        // Staying in Attack matters as much as the shot: falling back to Chase from the stopping
        // place would make the enemy switch between the two.
        EXPECT_EQ(attack.Attack(EnemyState::Attack), EnemyState::Attack);
        Frames(1, 0.02f);
    }
    EXPECT_FALSE(weapon->shots.empty());
}

TEST_F(EnemyBehavioursTest, ABlockedLineDuringAnAttackReturnsToTheChaseWithANewDepth) {
    weapon->SetRange(8.0f);
    enemy->transform().SetPosition({-8, 0, -11});
    PlacePlayer({-12, 0, -11});  // clear line
    AttackBehaviour attack(nav, player, nullptr, weapon, 0.3f, false);
    attack.StartBehaviour();
    EXPECT_EQ(attack.Attack(EnemyState::Attack), EnemyState::Attack);
    // Cleared so that the count below belongs to the blocked tick alone.
    weapon->cantShooting = 0;
    // Still 6 units away with range 8, so the blocked line is what ends the attack.
    PlacePlayer({-8, 0, -5});  // the crate at (-8, -8) lies between
    EXPECT_EQ(attack.Attack(EnemyState::Attack), EnemyState::Chase);
    EXPECT_EQ(weapon->cantShooting, 1);
    // The last argument makes the attack ignore walls, so the same blocked position keeps it in
    // Attack.
    AttackBehaviour throughWalls(nav, player, nullptr, weapon, 0.3f, true);
    EXPECT_EQ(throughWalls.Attack(EnemyState::Attack), EnemyState::Attack);
    ChaseBehaviour chase(nav, player, weapon, false);
    // Two scripted values, one for each StartBehaviour: depths 0.3 and 1 turn range 8 into 7.7 and
    // then 7. A depth drawn once in the constructor would give the same radius twice.
    engine::Random::ScriptFloats({0.0f, 1.0f});
    chase.StartBehaviour();
    EXPECT_FLOAT_EQ(chase.AdjustedAttackRadius(), 7.7f);
    chase.StartBehaviour();
    EXPECT_FLOAT_EQ(chase.AdjustedAttackRadius(), 7.0f);
}

TEST_F(EnemyBehavioursTest, ADeadPlayerSendsChaseAndAttackToIdle) {
    InitNav();
    weapon->SetRange(5.0f);
    // At 8 units the player is beyond range 5, so the chase would have to go on if the player were
    // alive.
    PlacePlayer({-16, 0, -8});
    ChaseBehaviour chase(nav, player, weapon, false);
    AttackBehaviour attack(nav, player, nullptr, weapon, 0.3f, false);
    chase.StartBehaviour();
    health->SetIsDead(true);
    EXPECT_EQ(chase.Chase(EnemyState::Chase), EnemyState::Idle);
    EXPECT_EQ(attack.Attack(EnemyState::Attack), EnemyState::Idle);
    // A character that is gone reads as dead too.
    scene->Destroy(&player->gameObject());
    // Lets the destruction go through. The attack must notice by itself that its player is gone;
    // the fixture's player pointer must not be used after this.
    Frames(1);
    EXPECT_EQ(attack.Attack(EnemyState::Attack), EnemyState::Idle);
}

TEST_F(EnemyBehavioursTest, TheFirstShotComesTheShootDelayAfterFacingAndReloadingRestartsIt) {
    InitNav();
    weapon->SetRange(8.0f);
    PlacePlayer({-16, 0, -10});
    Face(0);  // already facing the player
    AttackBehaviour attack(nav, player, nullptr, weapon, 0.3f, false);
    attack.StartBehaviour();
    int frames = 0;
    // The cap keeps a weapon that doesn't fire from hanging the test; the count of 17 below would
    // then fail.
    while (weapon->shots.empty() && frames < 100) {
        attack.Attack(EnemyState::Attack);
        Frames(1, 0.02f);
        ++frames;
    }
    // 0.3 s of ticks at 0.02: the delay falls below 0 after the 16th tick, the shot is the 17th.
    EXPECT_EQ(frames, 17);
    // The player's position has y 0, so the aim point is 1 unit above it.
    EXPECT_TRUE(glm::distance(weapon->shots[0], glm::vec3(-16, 1, -10)) < 1e-4f);
    weapon->SetReloading(true);
    for (int i = 0; i < 10; ++i) {
        attack.Attack(EnemyState::Attack);
        // While the weapon reloads, each tick restores the full 0.3 s delay and then takes off
        // that frame's 0.02, so it stays at 0.28 instead of running down.
        EXPECT_NEAR(attack.InitialAimDelay(), 0.3f - 0.02f, 1e-5f);
        Frames(1, 0.02f);
    }
    // With an attack under way the behaviour returns Attack before it looks at the player's
    // health, so a swing or burst isn't cut off by the player's death. It must not fire again
    // either.
    weapon->SetStartedAttack(true);
    size_t shots = weapon->shots.size();
    health->SetIsDead(true);
    EXPECT_EQ(attack.Attack(EnemyState::Attack), EnemyState::Attack);  // the attack in progress comes first
    EXPECT_EQ(weapon->shots.size(), shots);
}

}  // namespace
