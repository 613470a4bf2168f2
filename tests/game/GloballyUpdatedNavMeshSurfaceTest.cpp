#include "GloballyUpdatedNavMeshSurface.h"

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
