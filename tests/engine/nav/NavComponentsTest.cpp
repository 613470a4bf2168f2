/*
 * Runs nav mesh surfaces and agents inside a live scene and checks them mainly through return
 * values and object transforms. A surface bakes the level's colliders into a mesh that the static
 * NavMesh queries and the agents then find on their own, so a bake has to come before an agent can
 * be placed or take a destination. A destination is only queued when it is set; stepping the scene
 * finds the path and moves the agent. The last test plays a whole seeded scene twice and compares
 * the results bit by bit.
 */
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/SceneFixture.h"
#include "support/TestLevel.h"

#include <cstring>

using namespace engine;

namespace {

constexpr float Frame = 0.02f;

class NavComponentsTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Layer settings are static and outlive a scene, so they are reset before a test bakes or
        // collides with anything.
        PhysicsLayers::ResetDefaults();
        level = TestLevel::Load();
    }

    NavMeshSurface* BakeLevel() {
        level.Spawn(*scene);
        GameObject* go = scene->CreateGameObject("NavSurface");
        auto* surface = go->AddComponent<NavMeshSurface>();
        // Bit 12 picks layer 12, so the bake succeeds only while the level spawns its geometry on
        // that layer.
        surface->layerMask = 1u << 12;
        // EXPECT instead of ASSERT, because a gtest ASSERT can't leave a function that returns a
        // value. After a failed bake the surface is still returned and the test goes on.
        EXPECT_TRUE(surface->BuildNavMesh()) << surface->LastError();
        return surface;
    }

    NavMeshAgent* MakeAgent(glm::vec3 at, const char* name = "Agent") {
        GameObject* go = scene->CreateGameObject(name);
        // The position comes before the component, since tests ask IsOnNavMesh right after this
        // call with no step in between.
        go->transform().SetPosition(at);
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->SetSpeed(3.0f);
        // From rest, speed 3 at acceleration 100 takes 0.03 s, under two frames. With braking off
        // as well, tests can reckon with 3 * 0.02 = 0.06 units a frame.
        agent->SetAcceleration(100.0f);
        agent->SetAutoBraking(false);
        return agent;
    }

    TestLevel level;
};

}  // namespace

TEST_F(NavComponentsTest, SurfaceBakesSceneCollidersAndPathUsesTheGap) {
    BakeLevel();
    ASSERT_TRUE(NavMesh::HasData());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, -10}, {-6, 0, 10}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    bool crossed = false;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        glm::vec3 a = path.corners[i - 1], b = path.corners[i];
        // Skips segments that stay on one side of z = 0. What remains has ends of different sign,
        // so the division below can't be by zero.
        if ((a.z < 0) == (b.z < 0)) continue;
        // Finds x where the segment meets z = 0: with a.z = -2 and b.z = 6 the factor is -2 / -8 =
        // 0.25, a quarter of the way from a to b.
        float x = a.x + (b.x - a.x) * (a.z / (a.z - b.z));
        EXPECT_GT(x, level.gapMinX);
        EXPECT_LT(x, level.gapMaxX);
        crossed = true;
    }
    EXPECT_TRUE(crossed);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({-8, 1.5f, -8}, hit, 0.4f));  // carved crate
}

TEST_F(NavComponentsTest, SurfaceReportsEmptyGeometry) {
    level.Spawn(*scene);
    auto* surface = scene->CreateGameObject("NavSurface")->AddComponent<NavMeshSurface>();
    surface->layerMask = 1u << 3;  // nothing lives there
    EXPECT_FALSE(surface->BuildNavMesh());
    // A failed bake has to leave a reason on the surface, log an error and publish no mesh.
    EXPECT_NE(surface->LastError().find("empty"), std::string::npos);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "NavMeshSurface.BuildNavMesh"));
    EXPECT_FALSE(NavMesh::HasData());
}

TEST_F(NavComponentsTest, AgentReachesDestinationExactly) {
    BakeLevel();
    NavMeshAgent* agent = MakeAgent({-10, 0, -10});
    ASSERT_TRUE(agent->IsOnNavMesh());
    glm::vec3 goal(-6, 0, 10);
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_TRUE(agent->PathPending());
    scene->Step(Frame);
    EXPECT_FALSE(agent->PathPending());
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathComplete);
    // The straight line is about 20.4 units long, so a value above 40 shows that the distance is
    // measured along the path around the wall.
    EXPECT_GT(agent->RemainingDistance(), 40.0f);
    // 1000 frames are 20 s, enough for 60 units at speed 3.
    Frames(1000, Frame);
    EXPECT_LT(glm::distance(agent->transform().Position(), goal), 0.01f);
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
    EXPECT_EQ(agent->Velocity(), glm::vec3(0.0f));
}

TEST_F(NavComponentsTest, SimulatedAgentLeavesTheObjectAlone) {
    BakeLevel();
    NavMeshAgent* agent = MakeAgent({-10, 0, -10});
    agent->SetUpdatePosition(false);
    agent->SetUpdateRotation(false);
    agent->SetDestination({-10, 0, -5});
    // Two seconds at speed 3 cover the 5 units to the goal. The simulated position arrives while
    // the transform keeps its start.
    Frames(100, Frame);
    EXPECT_NEAR(agent->NextPosition().z, -5.0f, 0.01f);
    EXPECT_NEAR(agent->transform().Position().z, -10.0f, 1e-6f);
}

TEST_F(NavComponentsTest, CallsAreHarmlessOffMeshAndWhenDisabled) {
    NavMeshAgent* early = MakeAgent({-10, 0, -10}, "Early");
    EXPECT_FALSE(early->IsOnNavMesh());
    EXPECT_FALSE(early->SetDestination({0, 0, 0}));
    EXPECT_EQ(early->RemainingDistance(), 0.0f);
    EXPECT_FALSE(early->Warp({0, 0, 0}));
    early->ResetPath();
    early->SetIsStopped(true);
    Frames(3, Frame);

    BakeLevel();
    EXPECT_TRUE(early->IsOnNavMesh());  // placed once the mesh exists

    NavMeshAgent* agent = MakeAgent({-10, 0, -10});
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->SetDestination({-10, 0, -5}));
    EXPECT_FALSE(agent->PathPending());
    EXPECT_FALSE(agent->Warp({0, 0, -5}));
    Frames(10, Frame);
    EXPECT_NEAR(agent->transform().Position().z, -10.0f, 1e-6f);
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->SetDestination({-10, 0, -5}));

    NavMeshAgent* outside = MakeAgent({0, 0, 40}, "Outside");
    EXPECT_FALSE(outside->IsOnNavMesh());
    EXPECT_FALSE(outside->SetDestination({0, 0, 0}));
    glm::vec3 before = outside->transform().Position();
    // The target is off the mesh too. A refused warp must leave the object exactly where it was.
    EXPECT_FALSE(outside->Warp({0, 0, 35}));
    EXPECT_EQ(outside->transform().Position(), before);
    Frames(5, Frame);
    EXPECT_EQ(outside->transform().Position(), before);
}

TEST_F(NavComponentsTest, WarpMovesAgentAndObject) {
    BakeLevel();
    NavMeshAgent* agent = MakeAgent({-10, 0, -10});
    agent->SetDestination({-10, 0, -5});
    scene->Step(Frame);
    ASSERT_TRUE(agent->Warp({5, 0.4f, -5}));
    EXPECT_FALSE(agent->HasPath());
    EXPECT_NEAR(agent->transform().Position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(agent->transform().Position().y, 0.0f, 0.05f);
    // The dropped destination lies 15 units away along x, so an agent still following it would
    // shift x by up to 0.6 in these frames.
    Frames(10, Frame);
    EXPECT_NEAR(agent->transform().Position().x, 5.0f, 1e-4f);
}

TEST_F(NavComponentsTest, UpdateNavMeshRebakesAndAgentsReplan) {
    // A static switch, so it is turned off again at the end. With it on, the new data is in place
    // when UpdateNavMesh returns, as the checks right after it need.
    NavMeshSurface::SetSynchronousUpdates(true);
    NavMeshSurface* surface = BakeLevel();
    NavMeshAgent* agent = MakeAgent({-10, 0, -10});
    agent->SetDestination({-10, 0, -3});
    Frames(5, Frame);
    auto before = surface->Data();
    ASSERT_TRUE(surface->UpdateNavMesh());
    EXPECT_NE(surface->Data(), before);
    EXPECT_TRUE(agent->IsOnNavMesh());
    // The destination isn't set again: arriving shows that the agent kept its goal when the mesh
    // was swapped under it.
    Frames(300, Frame);
    EXPECT_LT(glm::distance(agent->transform().Position(), glm::vec3(-10, 0, -3)), 0.01f);
    NavMeshSurface::SetSynchronousUpdates(false);
}

TEST_F(NavComponentsTest, SameSeedGivesBitIdenticalBodiesAndAgents) {
    auto run = [this](std::vector<float>& out) {
        Time::Reset();
        auto s = std::make_unique<Scene>();
        s->MakeCurrent();
        Random::InitState(777);
        level.Spawn(*s);
        auto* surface = s->CreateGameObject("Nav")->AddComponent<NavMeshSurface>();
        surface->layerMask = 1u << 12;
        // An ASSERT here leaves just the lambda, which must return void for that. The size check
        // at the end notices a first run that was cut short.
        ASSERT_TRUE(surface->BuildNavMesh());
        std::vector<Transform*> tracked;
        for (int i = 0; i < 50; ++i) {
            GameObject* go = s->CreateGameObject("Body");
            // Braces evaluate left to right, so the random draws come in a fixed order. The z
            // range keeps the bodies on the near side of the wall.
            go->transform().SetPosition({Random::Range(-15.0f, 15.0f), Random::Range(1.0f, 6.0f), Random::Range(-15.0f, -2.0f)});
            go->AddComponent<Rigidbody>()->SetMass(Random::Range(0.5f, 3.0f));
            if (i % 2) go->AddComponent<SphereCollider>()->SetRadius(0.3f);
            else go->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.5f));
            tracked.push_back(&go->transform());
        }
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 20; ++i) {
            GameObject* go = s->CreateGameObject("Agent");
            go->transform().SetPosition(level.spawns[i]);
            auto* a = go->AddComponent<NavMeshAgent>();
            a->SetSpeed(3.0f);
            a->SetAcceleration(20.0f);
            agents.push_back(a);
            tracked.push_back(&go->transform());
        }
        for (int step = 0; step < 1000; ++step) {
            // New goals are drawn at step 0 and every 2 s after. They depend on where the agents
            // stand, so a tiny difference between runs would grow.
            if (step % 100 == 0)
                for (auto* a : agents) {
                    glm::vec3 p;
                    if (NavMesh::FindRandomPointInRing(a->transform().Position(), 2.0f, 10.0f, p)) a->SetDestination(p);
                }
            s->Step(Frame);
        }
        int moved = 0;
        // Adds one for an agent more than 1 unit from its spawn. Without this count, two runs in
        // which nothing moved would also match.
        for (int i = 0; i < 20; ++i) moved += glm::distance(agents[i]->transform().Position(), level.spawns[i]) > 1.0f;
        EXPECT_GT(moved, 15);
        for (auto* t : tracked) {
            glm::vec3 p = t->Position();
            glm::quat r = t->Rotation();
            out.insert(out.end(), {p.x, p.y, p.z, r.x, r.y, r.z, r.w});
        }
        // The run's scene is gone before the fixture's scene becomes current again.
        s.reset();
        scene->MakeCurrent();
    };
    std::vector<float> first, second;
    run(first);
    run(second);
    ASSERT_EQ(first.size(), (50u + 20u) * 7u);
    // Compares bits, not values: 0.0 and -0.0 would count as different here.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}
