#include "GloballyUpdatedNavMeshSurface.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"

#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSurface.h"
#include "support/SceneFixture.h"
#include "support/TestLevel.h"

using namespace engine;

namespace {

class GloballyUpdatedNavMeshSurfaceTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        NavMeshSurface::SetSynchronousUpdates(true);
        GloballyUpdatedNavMeshSurface::s_NeedsNavMeshUpdate = false;
        TestLevel::Load().Spawn(*scene);
        GameObject* go = scene->CreateGameObject("NavMesh");
        surface = go->AddComponent<NavMeshSurface>();
        surface->layerMask = 1u << 12;
        global = go->AddComponent<GloballyUpdatedNavMeshSurface>();
        global->m_Surface = Handle<NavMeshSurface>(surface);
    }
    void TearDown() override {
        NavMeshSurface::SetSynchronousUpdates(false);
        GloballyUpdatedNavMeshSurface::s_NeedsNavMeshUpdate = false;
        SceneFixture::TearDown();
    }
    NavMeshSurface* surface = nullptr;
    GloballyUpdatedNavMeshSurface* global = nullptr;
};

}  // namespace

TEST_F(GloballyUpdatedNavMeshSurfaceTest, BuildBakesNowAndRefreshesNextFrame) {
    Frames(1);
    global->BuildNavMesh();
    auto first = surface->Data();
    ASSERT_TRUE(first);
    EXPECT_TRUE(GloballyUpdatedNavMeshSurface::s_NeedsNavMeshUpdate);
    Frames(1);
    EXPECT_FALSE(GloballyUpdatedNavMeshSurface::s_NeedsNavMeshUpdate);
    EXPECT_NE(surface->Data(), first);  // refreshed
    auto second = surface->Data();
    Frames(3);
    EXPECT_EQ(surface->Data(), second);  // nothing more without a request
    GloballyUpdatedNavMeshSurface::RequestNavMeshUpdate();
    Frames(1);
    EXPECT_NE(surface->Data(), second);
}

TEST_F(GloballyUpdatedNavMeshSurfaceTest, RandomPointsAndTheEmptyRing) {
    global->BuildNavMesh();
    Random::InitState(5);
    for (int i = 0; i < 50; ++i) {
        glm::vec3 p(99.0f);
        ASSERT_TRUE(GloballyUpdatedNavMeshSurface::GetRandomNavMeshPoint({-10, 0, -10}, 5.0f, p, 2.0f));
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition(p, hit, 0.01f));
        // Samples snap up to one unit, so the point may fall a little outside the ring.
        float d = glm::distance(p, glm::vec3(-10, 0, -10));
        EXPECT_GE(d, 1.0f - 1e-3f);
        EXPECT_LE(d, 6.0f + 1e-3f);
    }
}

TEST_F(GloballyUpdatedNavMeshSurfaceTest, OffMeshRingTakesTwentySamplesThenGivesOrigin) {
    global->BuildNavMesh();
    // Each try draws x, y, z of the direction (fractions of [-1, 1]) and then the distance.
    std::deque<float> draws;
    for (int i = 0; i < 20; ++i) draws.insert(draws.end(), {0.5f, 1.0f, 0.5f, 0.3f});
    draws.push_back(0.5f);  // must be left over
    Random::ScriptFloats(draws);
    glm::vec3 p(1.0f);
    EXPECT_FALSE(GloballyUpdatedNavMeshSurface::GetRandomNavMeshPoint({0, 50, 0}, 3.0f, p, 1.0f));
    EXPECT_EQ(p, glm::vec3(0.0f));
    EXPECT_EQ(Random::ScriptedFloatsLeft(), 1u);
    Random::ClearScript();
}

TEST_F(GloballyUpdatedNavMeshSurfaceTest, ExclusionEqualToRangeSamplesAtTheRange) {
    global->BuildNavMesh();
    // One axis of the direction at its end, the others at zero (+x or +z, as the draws fall);
    // any distance fraction.
    Random::ScriptFloats({1.0f, 0.5f, 0.5f, 0.7f});
    glm::vec3 p;
    ASSERT_TRUE(GloballyUpdatedNavMeshSurface::GetRandomNavMeshPoint({-10, 0, -10}, 5.0f, p, 5.0f));
    EXPECT_NEAR(glm::distance(p, glm::vec3(-10, 0, -10)), 5.0f, 1e-3f);
    Random::ClearScript();
}

TEST_F(GloballyUpdatedNavMeshSurfaceTest, MissingSurfaceIsReported) {
    global->m_Surface = nullptr;
    global->BuildNavMesh();
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "GloballyUpdatedNavMeshSurface.BuildNavMesh"));
    GloballyUpdatedNavMeshSurface::RequestNavMeshUpdate();
    Frames(1);
    EXPECT_FALSE(GloballyUpdatedNavMeshSurface::s_NeedsNavMeshUpdate);
}

namespace {
// Two floors far apart, each a box on the walkable layer, as two sub-areas are.
GameObject* MakeFloor(Scene& scene, const char* name, float x) {
    GameObject* go = scene.CreateGameObject(name);
    go->SetLayer(12);
    go->transform().SetPosition({x, -0.5f, 0.0f});
    go->AddComponent<BoxCollider>()->SetSize({10.0f, 1.0f, 10.0f});
    return go;
}
bool OnMesh(const glm::vec3& p) {
    NavMeshHit hit;
    return NavMesh::SamplePosition(p, hit, 1.0f);
}
}  // namespace

// A background refresh started for the previous sub-area must never land over the next one's
// bake, whether the next sub-area is baked while the refresh runs or a frame after its result is
// ready; the refresh asked for meanwhile is run after it, from the new geometry.
TEST_F(GloballyUpdatedNavMeshSurfaceTest, AStaleBackgroundRefreshNeverReplacesTheNewSubAreasBake) {
    NavMeshSurface::SetSynchronousUpdates(false);
    scene->Destroy(scene->Find("TestLevel"));
    Frames(1);
    for (bool frameBeforeTheBake : {false, true}) {
        SCOPED_TRACE(frameBeforeTheBake ? "a frame between" : "no frame between");
        GameObject* a = MakeFloor(*scene, "FloorA", -20.0f);
        Frames(1);
        global->BuildNavMesh();
        ASSERT_TRUE(OnMesh({-20, 0, 0}));
        Frames(1);  // the refresh of A starts in the background
        ASSERT_TRUE(surface->IsUpdating());
        scene->Destroy(a);
        GameObject* b = MakeFloor(*scene, "FloorB", 20.0f);
        // Let the refresh finish, so that the next frame would take it up at once.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (frameBeforeTheBake) Frames(1);  // the result, baked from a floor now gone, is not put in use
        global->BuildNavMesh();
        ASSERT_TRUE(OnMesh({20, 0, 0}));
        for (int i = 0; i < 500 && (i < 3 || surface->IsUpdating() || surface->UpdateQueued() ||
                                    GloballyUpdatedNavMeshSurface::s_NeedsNavMeshUpdate);
             ++i) {
            Frames(1);
            ASSERT_TRUE(OnMesh({20, 0, 0})) << "frame " << i;
            ASSERT_FALSE(OnMesh({-20, 0, 0})) << "frame " << i;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(surface->IsUpdating());
        EXPECT_FALSE(surface->UpdateQueued());
        scene->Destroy(b);
        Frames(1);
    }
}

// What a headless run does: refreshes bake at once, so two runs of one seed agree to the bit.
TEST_F(GloballyUpdatedNavMeshSurfaceTest, TwoHeadlessRunsOfOneSeedGiveTheSameMeshAndAgents) {
    auto run = [](std::vector<float>& out) {
        Time::Reset();
        auto s = std::make_unique<Scene>();
        s->MakeCurrent();
        Random::InitState(31);
        NavMeshSurface::SetSynchronousUpdates(true);
        GloballyUpdatedNavMeshSurface::s_NeedsNavMeshUpdate = false;
        TestLevel level = TestLevel::Load();
        level.Spawn(*s);
        GameObject* go = s->CreateGameObject("NavMesh");
        auto* surface = go->AddComponent<NavMeshSurface>();
        surface->layerMask = 1u << 12;
        auto* global = go->AddComponent<GloballyUpdatedNavMeshSurface>();
        global->m_Surface = Handle<NavMeshSurface>(surface);
        s->Step(1.0f / 60.0f);
        global->BuildNavMesh();
        std::vector<NavMeshAgent*> agents;
        for (size_t i = 0; i < 8 && i < level.spawns.size(); ++i) {
            auto* a = s->CreateGameObject("Agent")->AddComponent<NavMeshAgent>();
            a->transform().SetPosition(level.spawns[i]);
            agents.push_back(a);
        }
        for (int f = 0; f < 120; ++f) {
            if (f % 30 == 0) {
                for (auto* a : agents) {
                    glm::vec3 p;
                    if (GloballyUpdatedNavMeshSurface::GetRandomNavMeshPoint(a->transform().Position(), 6.0f, p, 1.0f))
                        a->SetDestination(p);
                }
                GloballyUpdatedNavMeshSurface::RequestNavMeshUpdate();
            }
            s->Step(1.0f / 60.0f);
        }
        for (auto* a : agents) {
            glm::vec3 p = a->transform().Position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        for (float x = -15.0f; x <= 15.0f; x += 2.5f)
            for (float z = -15.0f; z <= 15.0f; z += 2.5f) {
                NavMeshHit hit;
                bool found = NavMesh::SamplePosition({x, 0.0f, z}, hit, 2.0f);
                out.insert(out.end(), {found ? 1.0f : 0.0f, hit.position.x, hit.position.y, hit.position.z});
            }
        s.reset();
    };
    std::vector<float> first, second;
    run(first);
    run(second);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(0, std::memcmp(first.data(), second.data(), first.size() * sizeof(float)));
    scene->MakeCurrent();
}
