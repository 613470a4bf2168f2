// Enemy navigation over the baked test level: the body follows the agent only in the physics step
// after a request, the rotator turns, and nothing breaks once it is disabled.
#include "Battle/Enemy/EnemyNavigation.h"
#include "Battle/Enemy/EnemyNavigationMeleeBoss.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "support/SceneFixture.h"
#include "support/TestLevel.h"

#include <glm/gtc/quaternion.hpp>

namespace {

bool Near(const glm::vec3& a, const glm::vec3& b, float e = 1e-3f) { return glm::distance(a, b) < e; }

// Level and nav mesh as in play, with enemies made per test by MakeEnemy, so a test picks the
// start, the speed and the navigation class.
class EnemyNavigationTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::PhysicsLayers::ResetDefaults();
        TestLevel::Load().Spawn(*scene);
        auto* surface = scene->CreateGameObject("NavSurface")->AddComponent<engine::NavMeshSurface>();
        surface->layerMask = 1u << 12;
        ASSERT_TRUE(surface->BuildNavMesh());
    }
    // The type parameter lets the same setup build a derived navigation, such as the melee boss's.
    template <class N = EnemyNavigation>
    N* MakeEnemy(glm::vec3 at, float speed = 3.0f) {
        auto* go = scene->CreateGameObject("Enemy");
        go->transform().SetPosition(at);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        go->AddComponent<engine::CapsuleCollider>();
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        agent->SetEnabled(false);
        rotator = scene->CreateGameObject("Rotator", &go->transform());
        auto* nav = go->AddComponent<N>();
        nav->_agent = agent;
        nav->_rigidbody = body;
        // The components get a frame before Init. Its 0.01 s is half a 0.02 s physics step and
        // stays in the accumulator, so the step counts in the tests below include it.
        Frames(1, 0.01f);
        nav->Init(nullptr, &rotator->transform(), speed);
        return nav;
    }
    glm::vec3 Body(EnemyNavigation* nav) { return nav->transform().Position(); }
    engine::GameObject* rotator = nullptr;
};

TEST_F(EnemyNavigationTest, InitConfiguresTheAgentAndPutsItOnTheMesh) {
    auto* nav = MakeEnemy({-16, 0.3f, -16});
    engine::NavMeshAgent* a = nav->Agent();
    EXPECT_TRUE(a->Enabled());
    EXPECT_TRUE(a->IsOnNavMesh());
    EXPECT_FLOAT_EQ(a->Acceleration(), 100.0f);
    EXPECT_FLOAT_EQ(a->Speed(), 3.0f);
    // The agent moves its own simulated position and leaves the body alone; the navigation copies
    // that position over when a move was requested.
    EXPECT_FALSE(a->UpdatePosition());
    EXPECT_FALSE(a->UpdateRotation());
    EXPECT_FALSE(a->AutoBraking());
    EXPECT_NEAR(a->NextPosition().y, 0.0f, 0.2f);
}

TEST_F(EnemyNavigationTest, TwoPhysicsStepsInAFrameMoveTheBodyOnceToWhereTheAgentWas) {
    auto* nav = MakeEnemy({-16, 0, -16});
    nav->IsRunning(true);
    nav->MovingToTarget({-4, 0, -16});
    // Taken before the frame runs: the body is moved to where the agent stood at the first step,
    // not to where it is afterwards.
    glm::vec3 agentAtRequest = nav->Agent()->NextPosition();
    Frames(1, 0.04f);  // two fixed steps
    EXPECT_TRUE(Near(Body(nav), agentAtRequest));
    glm::vec3 agentNow = nav->Agent()->NextPosition();
    // At speed 3, two steps of 0.02 s cover at most 0.12 units.
    EXPECT_GT(glm::distance(agentNow, agentAtRequest), 0.1f);  // the agent walked both steps
    nav->MovingToTarget({-4, 0, -16});
    Frames(1, 0.04f);
    // The second request brings the body to the agent's position from the end of the previous
    // frame, so the body trails the agent by a frame.
    EXPECT_TRUE(Near(Body(nav), agentNow));
    Frames(3, 0.04f);  // no request, no move
    EXPECT_TRUE(Near(Body(nav), agentNow));
}

TEST_F(EnemyNavigationTest, TwoRequestsWithoutAStepBetweenMoveOnce) {
    auto* nav = MakeEnemy({-16, 0, -16});
    nav->IsRunning(true);
    // 0.010 s left from MakeEnemy plus 0.012 is 0.022, hence one step with 0.002 over. The next
    // 0.001 s is too short for a step, so both requests fall before the same one.
    Frames(1, 0.012f);  // one fixed step; 0.002 s carried over
    nav->MovingToTarget({-4, 0, -16});
    Frames(1, 0.001f);  // no fixed step
    nav->MovingToTarget({-4, 0, -16});
    // The request is a flag and not a counter, so asking twice is the same as asking once; the
    // step that serves it clears it.
    EXPECT_TRUE(nav->ShouldMove());
    glm::vec3 agentBefore = nav->Agent()->NextPosition();
    Frames(1, 0.02f);  // one fixed step
    EXPECT_TRUE(Near(Body(nav), agentBefore));
    EXPECT_FALSE(nav->ShouldMove());
}

TEST_F(EnemyNavigationTest, WarpOverTheVoidChangesNothing) {
    auto* nav = MakeEnemy({-16, 0, -16});
    glm::vec3 before = nav->Agent()->NextPosition();
    // There is no mesh near this point, so the warp is refused and the agent keeps its place.
    nav->Warp({100, 0, 100});
    EXPECT_TRUE(Near(nav->Agent()->NextPosition(), before));
    // A point 5 units above the mesh is accepted and brought down to the surface.
    nav->Warp({-12, 5, -16});
    EXPECT_TRUE(Near(nav->Agent()->NextPosition(), {-12, 0, -16}, 0.3f));
}

TEST_F(EnemyNavigationTest, AStandingAgentOnlyTurnsTowardItsRestOrientation) {
    auto* nav = MakeEnemy({-16, 0, -16});
    // Not running sets the speed to 0, so the requests below can turn the rotator but not move the
    // agent.
    nav->IsRunning(false);
    rotator->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    glm::vec3 start = nav->Agent()->NextPosition();
    for (int i = 0; i < 30; ++i) {
        nav->MovingToTarget({-4, 0, -16});
        Frames(1, 0.02f);
    }
    EXPECT_FLOAT_EQ(nav->Agent()->Speed(), 0.0f);
    EXPECT_TRUE(Near(nav->Agent()->NextPosition(), start, 1e-2f));
    // The absolute value is needed because q and -q are the same rotation. Above 0.99 means within
    // about 16 degrees of the rest orientation, down from 90.
    EXPECT_GT(std::abs(glm::dot(rotator->transform().LocalRotation(), glm::quat(1, 0, 0, 0))), 0.99f);
    EXPECT_EQ(nav->CurrentDirection(), glm::vec3(0.0f));
}

TEST_F(EnemyNavigationTest, LookAtTargetTurnsAboutTheVerticalBySlerpFactor) {
    auto* nav = MakeEnemy({-16, 0, -16});
    nav->rotationSpeed = 1000.0f;  // factor clamps to 1: lands on the goal
    Frames(1, 0.02f);
    // The target is 5 units higher, yet the forward vector must come out level, so the height
    // difference has to be dropped before turning.
    nav->LookAtTargetY(nav->Position() + glm::vec3(1, 5, 0));
    glm::vec3 f = rotator->transform().Forward();
    EXPECT_TRUE(Near(f, {1, 0, 0}));
}

TEST_F(EnemyNavigationTest, ReachAndPathQueries) {
    auto* nav = MakeEnemy({-16, 0, -16});
    EXPECT_TRUE(nav->CanReachPoint({-12, 0, -16}));
    EXPECT_TRUE(nav->CanReachPoint({-16, 0, 16}));  // through the gap
    EXPECT_FALSE(nav->CanReachPoint({100, 0, 100}));
    nav->IsRunning(true);
    // The first three ticks can't end the loop, whatever the reach query answers while the path is
    // still new; after that it stops on arrival or after 4 s.
    for (int i = 0; i < 200 && !(i > 2 && nav->IsReachedTargetPoint(0.1f)); ++i) {
        nav->MovingToTarget({-14, 0, -16});
        Frames(1, 0.02f);
    }
    EXPECT_TRUE(nav->IsReachedTargetPoint(0.1f));
    // Uses the body's own y, so just the horizontal distance is compared.
    EXPECT_TRUE(Near(Body(nav), {-14, Body(nav).y, -16}, 0.3f));
}

TEST_F(EnemyNavigationTest, TornadoRunsFasterAndSpinsAtAThousandDegreesASecond) {
    auto* nav = MakeEnemy<EnemyNavigationMeleeBoss>({-16, 0, -16}, 3.0f);
    nav->Tornado(true);
    EXPECT_FLOAT_EQ(nav->Agent()->Speed(), 5.0f);
    auto yaw = [&] {
        glm::vec3 f = rotator->transform().Forward();
        return glm::degrees(std::atan2(f.x, f.z));
    };
    // An extra turn before the first reading, so the measured difference spans exactly one frame
    // and one call.
    nav->RotateToPath();
    float a0 = yaw();
    Frames(1, 0.02f);
    nav->RotateToPath();
    // Wraps the difference into 0 to 360, since atan2 jumps at 180: from 170 to -170 gives -340 +
    // 720 = 380, which is 20. The expected turn is 1000 degrees/s times 0.02 s.
    float turned = std::fmod(yaw() - a0 + 720.0f, 360.0f);
    EXPECT_NEAR(turned, 20.0f, 0.5f);
    // Ending the tornado stops the agent; it does not go back to the speed of 3 given to Init.
    nav->Tornado(false);
    EXPECT_FLOAT_EQ(nav->Agent()->Speed(), 0.0f);
}

TEST_F(EnemyNavigationTest, CallsAfterDisableAreHarmless) {
    auto* nav = MakeEnemy({-16, 0, -16});
    nav->IsRunning(true);
    // Leaves a request pending, so the frames at the end show that Disable keeps it from moving
    // the body.
    nav->MovingToTarget({-4, 0, -16});
    nav->Disable();
    EXPECT_FALSE(nav->Agent()->Enabled());
    glm::vec3 body = Body(nav);
    nav->MovingToTarget({-4, 0, -16});
    nav->IsRunning(true);
    nav->IsWalking(true);
    nav->LookAtTargetY({0, 0, 0});
    nav->Warp({-12, 0, -16});
    // Even a radius of 100 must answer false: a disabled agent has reached nothing.
    EXPECT_FALSE(nav->IsReachedTargetPoint(100.0f));
    EXPECT_FALSE(nav->CanReachPoint({-12, 0, -16}));
    nav->Disable();
    Frames(5, 0.02f);
    EXPECT_TRUE(Near(Body(nav), body));
}

}  // namespace
