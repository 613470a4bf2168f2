/*
 * Tests the mesh builder, the mesh queries and the path follower directly, with no scene or
 * components around them. The level is baked once for the suite and its tests share that mesh; a
 * test that needs other geometry copies the level's input, adds to it and builds a mesh of its
 * own. A follower needs a mesh, then a place on it, then a destination, in that order, and moves
 * when it is stepped by hand.
 */
#include "engine/core/Random.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/PathFollower.h"
#include "support/TestLevel.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

glm::vec3 g_box[8];
// Bits 0, 1 and 2 of the index choose max over min for x, y and z: corner 5 is max x, min y, max
// z. The result points into the shared g_box, so it must be used up before the next call
// overwrites it.
const glm::vec3* Box(glm::vec3 min, glm::vec3 max) {
    for (int i = 0; i < 8; ++i)
        g_box[i] = glm::vec3((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
    return g_box;
}

class NavMeshBakeTest : public ::testing::Test {
protected:
    // Baking once is enough because the tests only query the mesh. Level and mesh are static since
    // gtest makes a new fixture object for each test.
    static void SetUpTestSuite() {
        level = new TestLevel(TestLevel::Load());
        std::string error;
        mesh = NavMeshBuilder::Build(level->NavInput(), NavMeshBuildSettings{}, error);
        ASSERT_TRUE(mesh) << error;
    }
    static void TearDownTestSuite() {
        mesh.reset();
        delete level;
    }
    // Seeding before each test keeps the ring points the same whichever tests ran earlier.
    void SetUp() override { Random::InitState(1234); }

    static TestLevel* level;
    static std::shared_ptr<NavMeshData> mesh;
};

TestLevel* NavMeshBakeTest::level = nullptr;
std::shared_ptr<NavMeshData> NavMeshBakeTest::mesh;

}  // namespace

TEST(NavMeshBuilderErrors, RefuseEmptyTinyDegenerateAndUnwalkableInput) {
    struct Case {
        const char* name;
        NavMeshBuildInput input;
        const char* fragment;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "empty"});
    NavMeshBuildInput tiny;
    tiny.AddTriangle({0, 0, 0}, {0.1f, 0, 0}, {0, 0, 0.1f});
    cases.push_back({"tiny", tiny, "smaller than one cell"});
    NavMeshBuildInput line;
    // Three points on one line: the extent is large enough, but the triangle has no area.
    line.AddTriangle({0, 0, 0}, {5, 0, 0}, {10, 0, 0});
    cases.push_back({"degenerate", line, "degenerate"});
    NavMeshBuildInput steep;  // a 79-degree slope, far past the agent's 45
    steep.AddTriangle({0, 0, 0}, {0, 10, 2}, {10, 10, 2});
    steep.AddTriangle({0, 0, 0}, {10, 10, 2}, {10, 0, 0});
    cases.push_back({"too steep", steep, "walkable"});
    NavMeshBuildInput badIndex;
    badIndex.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // The three indices form a whole triangle, so the count is fine and just the value 7 is out of
    // range; valid ones are 0 to 2.
    badIndex.indices = {0, 1, 7};
    cases.push_back({"bad index", badIndex, "past the 3 vertices"});
    for (const auto& c : cases) {
        // Fresh for each case, so a message from the case before can't satisfy the search.
        std::string error;
        EXPECT_EQ(NavMeshBuilder::Build(c.input, NavMeshBuildSettings{}, error), nullptr) << c.name;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(NavMeshBakeTest, PathGoesAroundTheWallThroughItsGap) {
    NavMeshPath path;
    glm::vec3 from(-10, 0, -10), to(-6, 0, 10);
    ASSERT_TRUE(mesh->CalculatePath(from, to, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Start and end alone would be a straight line through the wall; a detour needs at least one
    // corner between them.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, from.x, 0.01f);
    EXPECT_NEAR(path.corners.back().z, to.z, 0.01f);
    bool throughGap = false;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        glm::vec3 a = path.corners[i - 1], b = path.corners[i];
        if ((a.z < 0) == (b.z < 0)) continue;
        // Fraction of the segment at which z reaches 0: from z = -3 to z = 1 it is -3 / -4 = 0.75.
        // The sign test above rules out a zero divisor.
        float t = a.z / (a.z - b.z);
        float x = a.x + (b.x - a.x) * t;
        EXPECT_GT(x, level->gapMinX);
        EXPECT_LT(x, level->gapMaxX);
        throughGap = true;
    }
    EXPECT_TRUE(throughGap);
    // 44 is more than twice the straight distance of about 20.4.
    EXPECT_GT(path.Length(), 2.0f * 22.0f);
}

TEST_F(NavMeshBakeTest, UnreachableTargetGivesPartialPath) {
    NavMeshPath path;
    // A target far inside a carved crate is off the mesh: no path at all.
    EXPECT_FALSE(mesh->CalculatePath({-16, 0, -16}, {-8, 0, -8}, path));
    // The status is written on failure too, so it can be read after a false result.
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    // An island: a platform out of reach above the floor (too high to climb).
    NavMeshBuildInput input = level->NavInput();
    input.AddBox(Box({-18, 2.5f, -18}, {-14, 2.7f, -14}));
    std::string error;
    auto withIsland = NavMeshBuilder::Build(input, NavMeshBuildSettings{}, error);
    ASSERT_TRUE(withIsland) << error;
    // A partial path also returns true. Callers that need to arrive must look at the status as
    // well.
    ASSERT_TRUE(withIsland->CalculatePath({-10, 0, -10}, {-16, 2.7f, -16}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    // The path ends on the floor, not on the platform at 2.7.
    EXPECT_LT(path.corners.back().y, 0.5f);
}

TEST_F(NavMeshBakeTest, ObstaclesAreCarvedOut) {
    NavMeshHit hit;
    // A crate's top is not walkable once carved.
    EXPECT_FALSE(mesh->SamplePosition({-8, 1.5f, -8}, 0.5f, hit));
    // A 4 x 4 block 1.5 high: without carving its top stays an unreachable island.
    NavMeshBuildInput plain = level->NavInput();
    plain.AddBox(Box({-2, 0, -10}, {2, 1.5f, -6}));
    // Copied before the obstacle is added: both inputs hold the same triangles and differ in the
    // carving alone.
    NavMeshBuildInput carved = plain;
    NavObstacleVolume block;
    // Footprint points are x and z. They go around the same rectangle as the box, and the height
    // range below matches it too.
    block.footprint = {{-2, -10}, {2, -10}, {2, -6}, {-2, -6}};
    block.minY = 0.0f;
    block.maxY = 1.5f;
    carved.obstacles.push_back(block);
    std::string error;
    auto uncarved = NavMeshBuilder::Build(plain, NavMeshBuildSettings{}, error);
    ASSERT_TRUE(uncarved) << error;
    ASSERT_TRUE(uncarved->SamplePosition({0, 1.5f, -8}, 0.5f, hit));
    NavMeshPath path;
    ASSERT_TRUE(uncarved->CalculatePath({-16, 0, -16}, {0, 1.5f, -8}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    auto withCarving = NavMeshBuilder::Build(carved, NavMeshBuildSettings{}, error);
    ASSERT_TRUE(withCarving) << error;
    // The floor is 1.5 below the sample, beyond the 0.5 radius, so a hit could only have come from
    // the block's top.
    EXPECT_FALSE(withCarving->SamplePosition({0, 1.5f, -8}, 0.5f, hit));
    EXPECT_TRUE(withCarving->SamplePosition({0, 0, -4}, 0.5f, hit));  // the floor beside it stays
}

TEST_F(NavMeshBakeTest, SampleChecksTrueDistance) {
    NavMeshHit hit;
    // The point is right above the mesh but 3 units up, so a radius of 1 must miss. A search that
    // looked at x and z alone would accept it.
    EXPECT_FALSE(mesh->SamplePosition({-10, 3, -10}, 1.0f, hit));
    EXPECT_FALSE(hit.hit);
    ASSERT_TRUE(mesh->SamplePosition({-10, 3, -10}, 5.0f, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 0.25f);
    EXPECT_NEAR(hit.position.x, -10.0f, 1e-3f);
    // Outside the outer walls there is no mesh.
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 30}, 2.0f, hit));
}

TEST_F(NavMeshBakeTest, RingPointsStayInRingOnReachableSide) {
    // The ring crosses the dividing wall; the far side is only reachable around the gap, far
    // outside the ring.
    glm::vec3 center(-10, 0, -2);
    int found = 0;
    for (int i = 0; i < 200; ++i) {
        glm::vec3 p;
        // A draw may come up empty; the count after the loop allows up to 9 misses in 200.
        if (!mesh->FindRandomPointInRing(center, 1.0f, 4.0f, p)) continue;
        ++found;
        // The ring is measured flat in x and z, so height differences don't count.
        float d = glm::length(glm::vec2(p.x - center.x, p.z - center.z));
        EXPECT_GE(d, 1.0f - 1e-4f);
        EXPECT_LE(d, 4.0f + 1e-4f);
        // The ring reaches z = 2 behind the wall, but a point there would need a walk far longer
        // than the ring's radius.
        EXPECT_LT(p.z, 0.0f);
        NavMeshPath path;
        ASSERT_TRUE(mesh->CalculatePath(center, p, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    }
    EXPECT_GT(found, 190);
    glm::vec3 p;
    EXPECT_FALSE(mesh->FindRandomPointInRing({0, 0, 40}, 1.0f, 4.0f, p));
    // An inner radius larger than the outer one is refused even with a valid center.
    EXPECT_FALSE(mesh->FindRandomPointInRing(center, 5.0f, 4.0f, p));
}

TEST_F(NavMeshBakeTest, FollowerArrivesExactlyAroundTheWall) {
    PathFollower agent;
    agent.SetMesh(mesh);
    agent.params.speed = 3.0f;
    agent.params.acceleration = 100.0f;
    agent.params.autoBraking = false;
    ASSERT_TRUE(agent.Place({-10, 0, -10}));
    glm::vec3 goal(-6, 0, 10);
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(agent.PathPending());
    bool crossedInGap = false;
    glm::vec3 last = agent.Position();
    for (int i = 0; i < 1500; ++i) {
        agent.Step(0.02f);
        glm::vec3 p = agent.Position();
        // Set anew at each crossing of z = 0, so the last crossing decides.
        if ((last.z < 0) != (p.z < 0)) crossedInGap = p.x > level->gapMinX && p.x < level->gapMaxX;
        // Speed 3 allows 0.06 units a step. The bound catches jumps at corners or on arrival.
        EXPECT_LE(glm::length(p - last), 3.0f * 0.02f + 1e-3f);
        last = p;
    }
    EXPECT_FALSE(agent.PathPending());
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(crossedInGap);
    EXPECT_LT(glm::distance(agent.Position(), goal), 0.01f);
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
}

TEST_F(NavMeshBakeTest, StoppingDistanceAndBrakingStopShort) {
    PathFollower agent;
    agent.SetMesh(mesh);
    agent.params.stoppingDistance = 2.0f;
    ASSERT_TRUE(agent.Place({-16, 0, -16}));
    ASSERT_TRUE(agent.SetDestination({-16, 0, -6}));
    for (int i = 0; i < 500; ++i) agent.Step(0.02f);
    // The goal lies 10 units ahead at z = -6, so a stopping distance of 2 ends the walk at -8.
    EXPECT_NEAR(agent.Position().z, -8.0f, 0.05f);
    EXPECT_LE(agent.RemainingDistance(), 2.0f);
}

TEST_F(NavMeshBakeTest, OffMeshAgentIgnoresCalls) {
    PathFollower agent;
    // Without a mesh, setting a goal is refused and stepping does nothing harmful. The same must
    // hold further down with a mesh but no place on it.
    EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
    agent.Step(0.02f);
    agent.SetMesh(mesh);
    EXPECT_FALSE(agent.Place({0, 0, 40}));
    EXPECT_FALSE(agent.IsOnMesh());
    EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
    agent.Nudge({1, 0, 0});
    agent.Step(0.02f);
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
}

TEST_F(NavMeshBakeTest, SeparationKeepsAgentsApart) {
    // Owns the followers through pointers, so the addresses in raw stay valid while the vector
    // grows.
    std::vector<std::unique_ptr<PathFollower>> agents;
    std::vector<PathFollower*> raw;
    for (int i = 0; i < 4; ++i) {
        auto a = std::make_unique<PathFollower>();
        a->SetMesh(mesh);
        a->params.radius = 0.5f;
        ASSERT_TRUE(a->Place({-16.0f + i * 3.0f, 0, -16}));
        // One shared goal makes them crowd together; without separation they would end up on the
        // same spot.
        a->SetDestination({-10, 0, -12});
        raw.push_back(a.get());
        agents.push_back(std::move(a));
    }
    for (int s = 0; s < 400; ++s) {
        // The whole group moves first, then one pass pushes it apart, so separation works on
        // positions of the same frame.
        for (auto* a : raw) a->Step(0.02f);
        PathFollower::Separate(raw);
    }
    // Two radii of 0.5 add up to 1.0. The bound of 0.8 leaves room for a slight overlap while they
    // press toward the goal.
    for (size_t i = 0; i < raw.size(); ++i)
        for (size_t j = i + 1; j < raw.size(); ++j)
            EXPECT_GT(glm::distance(raw[i]->Position(), raw[j]->Position()), 0.8f);
}
