/*
 * Checks rigid-body simulation, spatial queries and layer rules against hand-worked numbers. The
 * world tests build their own PhysicsWorld, fill it mostly through one helper that returns an
 * object id with its shape id, then query it directly or advance it in fixed steps and read poses,
 * velocities and contact events. Events have to be read after a step and before the next one,
 * because the list describes the latest step. The layer table is reached through static calls and
 * outlives a world, so the fixture resets it around each test.
 */
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using namespace engine;

namespace {

// Layer numbers are bit positions in query masks, so layer 10 is selected with 1u << 10. Tests
// that leave the layer out put their objects on layer 0.
constexpr int EnemyLayer = 10;
constexpr int ObstacleLayer = 12;
// Seconds per step: 50 steps make one simulated second, which is how the loop counts below turn
// into fall times.
constexpr float Dt = 0.02f;

// Sizes are half extents, so a box of half 0.5 centred at z = 5 has its front face at 4.5. The
// expected distances below depend on this.
ShapeDesc Box(glm::vec3 half) {
    ShapeDesc d;
    d.type = ShapeType::Box;
    d.halfExtents = half;
    return d;
}

ShapeDesc Sphere(float r) {
    ShapeDesc d;
    d.type = ShapeType::Sphere;
    d.radius = r;
    return d;
}

struct Made {
    PhysicsObjectId object;
    PhysicsShapeId shape;
};

// Makes an object with a single shape sitting exactly on its pivot. The layer is written to both
// the object and the shape, since the two are set separately and the queries below are masked by
// layer. Tests that need an offset or several shapes call CreateObject and AddShape themselves.
Made Add(PhysicsWorld& w, MotionType motion, glm::vec3 pos, const ShapeDesc& shape, int layer = 0, bool trigger = false,
         glm::quat rot = glm::quat(1, 0, 0, 0)) {
    PhysicsObjectDesc d;
    d.motion = motion;
    d.position = pos;
    d.rotation = rot;
    d.layer = layer;
    PhysicsObjectId o = w.CreateObject(d);
    PhysicsShapeId s = w.AddShape(o, shape, glm::vec3(0), glm::quat(1, 0, 0, 0), trigger, layer);
    return {o, s};
}

// Counts events of one phase and kind in the world's current list, so it has to be called after
// each Step of interest; earlier steps are not added up.
int CountEvents(const PhysicsWorld& w, ContactPhase phase, bool trigger) {
    int n = 0;
    for (const auto& e : w.ContactEvents())
        if (e.phase == phase && e.trigger == trigger) ++n;
    return n;
}

class PhysicsWorldTest : public ::testing::Test {
protected:
    // Resetting before as well as after means a test neither inherits a changed collision table
    // nor leaves one behind, even when an assertion ends it early.
    void SetUp() override { PhysicsLayers::ResetDefaults(); }
    void TearDown() override { PhysicsLayers::ResetDefaults(); }
};

}  // namespace

// Both targets stand on one ray along +z, the enemy in front of the wall. Expected distances are
// centre minus half depth: 5 - 0.5 = 4.5 and 10 - 0.5 = 9.5. With only the obstacle bit set, the
// ray has to pass through the enemy to reach the wall.
TEST_F(PhysicsWorldTest, RayMaskSelectsEnemyWallOrNothing) {
    PhysicsWorld w;
    Made enemy = Add(w, MotionType::Kinematic, {0, 1, 5}, Box({0.5f, 1, 0.5f}), EnemyLayer);
    Made wall = Add(w, MotionType::Static, {0, 1, 10}, Box({5, 2, 0.5f}), ObstacleLayer);
    struct Case {
        uint32_t mask;
        // Zero stands for no hit, which works because a real shape is expected to have a nonzero
        // id.
        PhysicsShapeId expected;
        float distance;
    };
    const Case cases[] = {
        {1u << EnemyLayer, enemy.shape, 4.5f},
        {1u << ObstacleLayer, wall.shape, 9.5f},
        {(1u << EnemyLayer) | (1u << ObstacleLayer), enemy.shape, 4.5f},
        {1u << 3, 0, 0.0f},
    };
    for (const auto& c : cases) {
        RaycastHitData hit;
        bool any = w.Raycast({0, 1, 0}, {0, 0, 1}, 50.0f, c.mask, QueryTriggerInteraction::Collide, &hit);
        EXPECT_EQ(any, c.expected != 0) << "mask " << c.mask;
        // On a miss there is nothing to compare, so the hit fields are read only after a
        // successful ray.
        if (!any) continue;
        EXPECT_EQ(hit.shape, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The normal faces back toward the ray's origin: the ray travels along +z, so the struck
        // face points along -z.
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
    // Too short to reach anything.
    EXPECT_FALSE(w.Raycast({0, 1, 0}, {0, 0, 1}, 4.0f, PhysicsLayers::AllLayers, QueryTriggerInteraction::Collide, nullptr));
    // A zero direction hits nothing rather than failing.
    EXPECT_FALSE(w.Raycast({0, 1, 0}, {0, 0, 0}, 50.0f, PhysicsLayers::AllLayers, QueryTriggerInteraction::Collide, nullptr));

    // The buffer has room for four, so the count of 2 comes from the scene and not from the limit.
    // Hits are expected nearest first, the enemy at 4.5 and then the wall at 9.5.
    RaycastHitData hits[4];
    int n = w.RaycastAll({0, 1, 0}, {0, 0, 1}, 50.0f, hits, 4, PhysicsLayers::AllLayers, QueryTriggerInteraction::Collide);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(hits[0].shape, enemy.shape);
    EXPECT_EQ(hits[1].shape, wall.shape);
}

// Rays of one fan must answer exactly as single rays: over a scattered level, with triggers and
// another layer in the way, rays shorter and longer than the reach, and after walls move, appear
// and go between two rays.
TEST_F(PhysicsWorldTest, RayFanAnswersAsSingleRaysAlsoAfterTheWorldChanges) {
    PhysicsWorld w;
    std::vector<Made> walls;
    uint32_t seed = 12345u;
    // A small generator with a fixed seed keeps the level the same from run to run. The unsigned
    // product wraps by definition; dropping the low 8 bits leaves 24, which a float holds exactly,
    // so the result lies in [0, 1).
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (int i = 0; i < 40; ++i) {
        glm::vec3 at(next() * 20.0f - 10.0f, next() * 2.0f, next() * 20.0f - 10.0f);
        // The fixed 1.0 in the axis keeps its length above zero, so normalize is well defined
        // whatever the other two values are.
        glm::quat turn = glm::angleAxis(next() * 3.0f, glm::normalize(glm::vec3(next(), 1.0f, next())));
        if (i % 5 == 0) walls.push_back(Add(w, MotionType::Static, at, Sphere(0.3f + next()), ObstacleLayer));
        else walls.push_back(Add(w, MotionType::Static, at, Box({0.2f + next(), 0.2f + next(), 0.2f + next()}), ObstacleLayer, false, turn));
    }
    Add(w, MotionType::Static, {0, 1, 2}, Box({0.5f, 0.5f, 0.5f}), ObstacleLayer, true);  // a trigger on the mask
    Add(w, MotionType::Kinematic, {2, 1, 0}, Box({0.5f, 1, 0.5f}), EnemyLayer);          // off the mask
    const glm::vec3 origin(0.3f, 1.0f, -0.2f);
    const uint32_t mask = 1u << ObstacleLayer;
    std::vector<glm::vec3> dirs;
    std::vector<float> lengths;
    for (int i = 0; i < 300; ++i) {
        dirs.push_back(glm::vec3(next() - 0.5f, (next() - 0.5f) * 0.4f, next() - 0.5f));
        lengths.push_back(0.1f + next() * 11.0f);  // some beyond the reach of 8
    }
    // The zero direction goes through the comparison too, so the fan has to treat it as the single
    // ray does.
    dirs.push_back(glm::vec3(0.0f));
    lengths.push_back(5.0f);
    int hits = 0;
    // Casts the 301 rays once per trigger mode, 602 answers in all, as a single ray and through a
    // fan. One fan object serves a whole pass, so whatever it keeps from earlier rays must not
    // change later answers. A failed ASSERT here leaves the lambda only, not the test.
    auto compare = [&](const char* when) {
        for (auto triggers : {QueryTriggerInteraction::Collide, QueryTriggerInteraction::Ignore}) {
            PhysicsWorld::RayFan fan;
            fan.origin = origin;
            fan.reach = 8.0f;
            fan.layerMask = mask;
            fan.triggers = triggers;
            for (size_t i = 0; i < dirs.size(); ++i) {
                bool single = w.Raycast(origin, dirs[i], lengths[i], mask, triggers, nullptr);
                ASSERT_EQ(w.RaycastFan(fan, dirs[i], lengths[i]), single) << when << ", ray " << i;
                hits += single;
            }
        }
    };
    compare("still");
    // These bounds prove the comparison means something: out of 602 answers there must be plenty
    // of hits and plenty of misses, or a fan that gives one constant answer could pass.
    EXPECT_GT(hits, 100);
    EXPECT_LT(hits, 500);

    // One fan across changes: a wall moved into a clear line, one removed, one added.
    PhysicsWorld::RayFan fan;
    fan.origin = origin;
    fan.reach = 8.0f;
    fan.layerMask = mask;
    // Looks for a ray longer than 3 that hits nothing, so its first 3 units are known to be free.
    // It searches with triggers included, so the line is clear in either trigger mode. A zero
    // vector means none was found, and the assertion below stops the test then.
    const glm::vec3 clearDir = [&] {
        for (size_t i = 0; i < dirs.size(); ++i)
            if (lengths[i] > 3.0f && lengths[i] < 8.0f && !w.Raycast(origin, dirs[i], lengths[i], mask, QueryTriggerInteraction::Collide, nullptr))
                return dirs[i];
        return glm::vec3(0.0f);
    }();
    ASSERT_NE(clearDir, glm::vec3(0.0f));
    // Two units along the clear line lies inside the 3-unit test ray, so a shape centred here must
    // block it.
    const glm::vec3 across = origin + glm::normalize(clearDir) * 2.0f;
    EXPECT_FALSE(w.RaycastFan(fan, clearDir, 3.0f));
    // The fan has already answered once, so this fails if it goes on using what it gathered before
    // the move. The box is at least 0.2 in each half extent and is centred on the line, so it
    // cannot be missed.
    w.SetPose(walls[1].object, across, glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(w.RaycastFan(fan, clearDir, 3.0f));
    w.DestroyObject(walls[1].object);
    EXPECT_FALSE(w.RaycastFan(fan, clearDir, 3.0f));
    // The sphere's near side is at 2 - 0.4 = 1.6 along the line. It did not exist when the fan was
    // first used, so the fan has to pick up new shapes as well as moved ones.
    Made late = Add(w, MotionType::Static, across, Sphere(0.4f), ObstacleLayer);
    EXPECT_TRUE(w.RaycastFan(fan, clearDir, 3.0f));
    // Removing just the shape leaves its object alive, a different path from DestroyObject above,
    // and the fan must notice it too.
    w.RemoveShape(late.shape);
    EXPECT_FALSE(w.RaycastFan(fan, clearDir, 3.0f));
    // Takes out walls 0, 2 and 4. Wall 1 is already gone, and the even step avoids destroying it
    // twice.
    for (int i = 0; i < 6; i += 2) w.DestroyObject(walls[i].object);
    hits = 0;
    compare("after removals");
}

// The trigger stands in front of the wall, with faces at 2.8 and 5.8. Ignoring triggers must let
// the ray go on to the wall, not end it as a miss.
TEST_F(PhysicsWorldTest, RaySkipsTriggersOnlyWhenAsked) {
    PhysicsWorld w;
    Made trigger = Add(w, MotionType::Static, {0, 0, 3}, Box({1, 1, 0.2f}), 0, true);
    Made wall = Add(w, MotionType::Static, {0, 0, 6}, Box({1, 1, 0.2f}));
    RaycastHitData hit;
    ASSERT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, 20, PhysicsLayers::AllLayers, QueryTriggerInteraction::Collide, &hit));
    EXPECT_EQ(hit.shape, trigger.shape);
    ASSERT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, 20, PhysicsLayers::AllLayers, QueryTriggerInteraction::Ignore, &hit));
    EXPECT_EQ(hit.shape, wall.shape);
}

TEST_F(PhysicsWorldTest, OverlapSphereIsMaskedOrderedAndBounded) {
    PhysicsWorld w;
    std::vector<PhysicsShapeId> enemies;
    // Made in a shuffled spatial order so that id order differs from distance order.
    for (int i = 14; i >= 0; --i) {
        // Fifteen enemies stand on a circle of radius 2. The largest angle is 14 * 0.4 = 5.6
        // radians, short of a full turn, so no two share a place.
        float angle = i * 0.4f;
        enemies.push_back(Add(w, MotionType::Kinematic, {std::cos(angle) * 2, 0, std::sin(angle) * 2}, Sphere(0.3f),
                              EnemyLayer)
                              .shape);
    }
    Made wall = Add(w, MotionType::Static, {0, 0, 0}, Box({0.2f, 0.2f, 0.2f}), ObstacleLayer);
    Add(w, MotionType::Kinematic, {20, 0, 0}, Sphere(0.3f), EnemyLayer);  // far away

    PhysicsShapeId buffer[10];
    int n = w.OverlapSphere({0, 0, 0}, 3.0f, buffer, 10, 1u << EnemyLayer, QueryTriggerInteraction::Collide);
    // Fifteen shapes match but the buffer takes ten. The result has to be the ten lowest ids in
    // rising order, so a full buffer cuts the list in a repeatable way and not by the order in
    // which shapes were met.
    ASSERT_EQ(n, 10);
    std::vector<PhysicsShapeId> sorted = enemies;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < n; ++i) EXPECT_EQ(buffer[i], sorted[i]);

    PhysicsShapeId all[32];
    n = w.OverlapSphere({0, 0, 0}, 3.0f, all, 32, PhysicsLayers::AllLayers, QueryTriggerInteraction::Collide);
    // The fifteen on the circle plus the wall make 16; the enemy at x = 20 stays out of reach.
    EXPECT_EQ(n, 16);
    // The enemies' nearest points are 2 - 0.3 = 1.7 from the centre, so a radius of 1 leaves just
    // the wall.
    n = w.OverlapSphere({0, 0, 0}, 1.0f, all, 32, PhysicsLayers::AllLayers, QueryTriggerInteraction::Collide);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(all[0], wall.shape);
    EXPECT_EQ(w.OverlapSphere({0, 0, 0}, 3.0f, all, 32, 0u, QueryTriggerInteraction::Collide), 0);
}

// A query on a single layer with few objects reads that layer's own list instead of the broad
// phase: it must find exactly what the trees find (a two-layer query walks them) while shapes
// change layer, turn into triggers, go off and on, bodies change motion, move and go away.
TEST_F(PhysicsWorldTest, SingleLayerOverlapFindsWhatTheTreesFindAcrossChanges) {
    PhysicsWorld w;
    constexpr int A = EnemyLayer, B = 16;
    constexpr uint32_t a = 1u << A, b = 1u << B;
    std::vector<Made> made;
    // Odd indices go on A and even ones on B; 0, 3 and 6 are dynamic, and 5 is a trigger. The row
    // runs from x = -2.5 to 2.4, so the three radii used below take in different parts of it.
    for (int i = 0; i < 8; ++i)
        made.push_back(Add(w, i % 3 == 0 ? MotionType::Dynamic : MotionType::Kinematic, {i * 0.7f - 2.5f, 0, 0},
                           Sphere(0.3f), i % 2 ? A : B, i == 5));
    // One body whose two children sit on both layers, and a wall on neither.
    PhysicsObjectDesc d;
    d.motion = MotionType::Kinematic;
    d.position = {0, 0, 1.5f};
    PhysicsObjectId both = w.CreateObject(d);
    PhysicsShapeId onA = w.AddShape(both, Sphere(0.3f), {-0.5f, 0, 0}, glm::quat(1, 0, 0, 0), false, A);
    PhysicsShapeId onB = w.AddShape(both, Box({0.2f, 0.2f, 0.2f}), {0.5f, 0, 0}, glm::quat(1, 0, 0, 0), false, B);
    Add(w, MotionType::Static, {0, -1, 0}, Box({5, 0.2f, 5}), ObstacleLayer);

    int found = 0;
    // A shape is on one layer at a time, so the answers for A and B cannot overlap, and joined and
    // sorted they must equal the two-layer answer. That also needs the two-layer answer to arrive
    // in id order. Buffers of 32 exceed the number of shapes, so no answer is cut short.
    auto compare = [&](const char* when) {
        for (auto triggers : {QueryTriggerInteraction::Collide, QueryTriggerInteraction::Ignore})
            for (float radius : {0.5f, 1.6f, 4.0f}) {
                PhysicsShapeId one[32], other[32], trees[32];
                int n1 = w.OverlapSphere({0, 0, 0.5f}, radius, one, 32, a, triggers);
                int n2 = w.OverlapSphere({0, 0, 0.5f}, radius, other, 32, b, triggers);
                int n = w.OverlapSphere({0, 0, 0.5f}, radius, trees, 32, a | b, triggers);
                std::vector<PhysicsShapeId> lists(one, one + n1);
                lists.insert(lists.end(), other, other + n2);
                std::sort(lists.begin(), lists.end());
                EXPECT_EQ(lists, std::vector<PhysicsShapeId>(trees, trees + n)) << when << ", radius " << radius;
                found += n;
            }
    };
    compare("made");
    w.SetShapeLayer(made[1].shape, B);
    w.SetShapeLayer(made[5].shape, A);  // a trigger
    // Now both children of the one body are on A, so a single object gives two entries to the same
    // layer.
    w.SetShapeLayer(onB, A);
    compare("layers changed");
    w.SetShapeTrigger(made[3].shape, true);
    w.SetShapeEnabled(made[7].shape, false);
    w.SetShapeEnabled(onA, false);
    compare("trigger and off");
    w.SetShapeEnabled(made[7].shape, true);
    // The object's layer and the shape's layer are changed by separate calls; both are made here
    // so that the two agree.
    w.SetLayer(made[2].object, A);
    w.SetShapeLayer(made[2].shape, A);
    w.SetMotion(made[4].object, MotionType::Dynamic);
    w.SetPose(made[6].object, {3.0f, 0, 0}, glm::quat(1, 0, 0, 0));
    // Stepping lets the dynamic bodies move by simulation, so the comparison also covers positions
    // that no caller set.
    for (int i = 0; i < 5; ++i) w.Step(Dt);
    compare("on again, moved and stepped");
    w.DestroyObject(made[1].object);
    w.RemoveShape(made[3].shape);
    w.DestroyObject(both);
    compare("gone");
    // Two empty answers are equal as well, so this makes sure the comparisons had shapes to
    // compare.
    EXPECT_GT(found, 40);
}

// The sphere query tests boxes, spheres and capsules exactly, in their own frame, child by child.
TEST_F(PhysicsWorldTest, OverlapSphereIsExactOnTurnedBoxesCapsulesAndChildren) {
    PhysicsWorld w;
    // A thin wall turned 45 degrees: the corners of its bounds hold nothing.
    Made wall = Add(w, MotionType::Static, {0, 0, 0}, Box({2, 1, 0.1f}), 0, false,
                    glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    ShapeDesc capsule;
    capsule.type = ShapeType::Capsule;
    capsule.radius = 0.5f;
    // The height includes the rounded ends: the core segment runs from y = 9 to 11 with 0.5 around
    // it.
    capsule.height = 3.0f;  // upright, from y = 8.5 to 11.5
    Made pillar = Add(w, MotionType::Kinematic, {0, 10, 0}, capsule);
    // One body, two children: the far child alone is reached.
    PhysicsObjectDesc d;
    d.motion = MotionType::Kinematic;
    d.position = {20, 0, 0};
    PhysicsObjectId pair = w.CreateObject(d);
    // The children sit at x = 18 and 22. A query at 17 with radius 0.6 passes the sphere's edge at
    // 17.5, and one at 23 passes the box face at 22.5; each must report the touched child and not
    // its sibling.
    PhysicsShapeId nearChild = w.AddShape(pair, Sphere(0.5f), {-2, 0, 0}, glm::quat(1, 0, 0, 0), false, 0);
    PhysicsShapeId farChild = w.AddShape(pair, Box({0.5f, 0.5f, 0.5f}), {2, 0, 0}, glm::quat(1, 0, 0, 0), false, 0);

    struct Case {
        const char* what;
        glm::vec3 center;
        float radius;
        PhysicsShapeId expected;  // 0: nothing
    };
    // One component of a unit vector at 45 degrees. The face cases go 0.5 along the wall and 0.2
    // out along its normal; the face is at 0.1, so the gap is 0.1 and radii of 0.09 and 0.11 fall
    // on either side of it.
    const float d45 = std::sqrt(0.5f);
    const Case cases[] = {
        {"bounds corner of the turned wall", {1.3f, 0, 1.3f}, 0.3f, 0},
        {"just off the turned wall's face", {0.5f * d45 + 0.2f * d45, 0, -0.5f * d45 + 0.2f * d45}, 0.09f, 0},
        {"touching the turned wall's face", {0.5f * d45 + 0.2f * d45, 0, -0.5f * d45 + 0.2f * d45}, 0.11f,
         wall.shape},
        {"inside the wall", {0, 0, 0}, 0.05f, wall.shape},
        {"beside the capsule's side", {0.9f, 10.5f, 0}, 0.45f, pillar.shape},
        {"short of the capsule's side", {0.9f, 10.5f, 0}, 0.35f, 0},
        {"off the capsule's rounded end", {0.7f, 11.7f, 0}, 0.2f, 0},
        {"on the capsule's rounded end", {0, 11.7f, 0}, 0.25f, pillar.shape},
        {"the far child only", {23.0f, 0, 0}, 0.6f, farChild},
        {"the near child only", {17.0f, 0, 0}, 0.6f, nearChild},
    };
    // For the capsule's side the gap is 0.9 - 0.5 = 0.4, between the radii 0.35 and 0.45. Above
    // its top, 11.7 is 0.7 from the core's end at 11, which leaves a gap of 0.2 against a radius
    // of 0.25.
    for (const Case& c : cases) {
        PhysicsShapeId found[4];
        int n = w.OverlapSphere(c.center, c.radius, found, 4, PhysicsLayers::AllLayers,
                                QueryTriggerInteraction::Collide);
        if (c.expected == 0) {
            EXPECT_EQ(n, 0) << c.what;
        } else {
            ASSERT_EQ(n, 1) << c.what;
            EXPECT_EQ(found[0], c.expected) << c.what;
        }
    }
}

// A kinematic body with no solid shape left is kept out of the world; it keeps its pose, and
// is found again once it has a shape.
TEST_F(PhysicsWorldTest, ShapelessKinematicBodyKeepsItsPoseAndComesBackWithAShape) {
    PhysicsWorld w;
    Made m = Add(w, MotionType::Kinematic, {0, 0, 0}, Sphere(0.5f));
    w.SetShapeEnabled(m.shape, false);
    // The pose is set while the body has no enabled shape, so it has to be stored somewhere that
    // survives the step and is used when the shape returns.
    w.SetPose(m.object, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    w.Step(Dt);
    PhysicsShapeId found[2];
    EXPECT_EQ(w.OverlapSphere({5, 0, 0}, 1.0f, found, 2, PhysicsLayers::AllLayers, QueryTriggerInteraction::Collide),
              0);
    glm::vec3 pos;
    glm::quat rot;
    w.GetPose(m.object, pos, rot);
    EXPECT_NEAR(pos.x, 5.0f, 1e-5f);
    w.SetShapeEnabled(m.shape, true);
    // No step is taken after enabling the shape: queries must find it at once, at the new
    // position.
    ASSERT_EQ(w.OverlapSphere({5, 0, 0}, 1.0f, found, 2, PhysicsLayers::AllLayers, QueryTriggerInteraction::Collide),
              1);
    EXPECT_EQ(found[0], m.shape);
    // The sphere's top is at y = 0.5, which is 4.5 below the ray's start, so a length of 3 falls
    // short and 5 reaches it.
    EXPECT_FALSE(w.Raycast({5, 5, 0}, {0, -1, 0}, 3.0f, PhysicsLayers::AllLayers, QueryTriggerInteraction::Collide,
                           nullptr));
    EXPECT_TRUE(w.Raycast({5, 5, 0}, {0, -1, 0}, 5.0f, PhysicsLayers::AllLayers, QueryTriggerInteraction::Collide,
                          nullptr));
}

TEST_F(PhysicsWorldTest, OverlapBoxRespectsOrientation) {
    PhysicsWorld w;
    // A thin beam along +z, and a target beside the beam that only its bounding box would reach.
    Made inside = Add(w, MotionType::Static, {0, 0, 4}, Sphere(0.2f));
    Add(w, MotionType::Static, {2.5f, 0, 2.5f}, Sphere(0.2f));
    glm::quat yaw45 = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    PhysicsShapeId out[4];
    // The beam covers z from 0 to 8 and is 0.25 to each side. The second sphere's nearest point is
    // at x = 2.3, well outside.
    int n = w.OverlapBox({0, 0, 4}, {0.25f, 0.25f, 4.0f}, glm::quat(1, 0, 0, 0), out, 4, PhysicsLayers::AllLayers,
                         QueryTriggerInteraction::Collide);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(out[0], inside.shape);
    // Turned 45 degrees about y, the beam now passes through the second target.
    glm::vec3 dir = yaw45 * glm::vec3(0, 0, 1);
    // Moving 3.535 along the turned direction puts the beam's centre at (2.5, 0, 2.5), right on
    // the second sphere. The first one is now 2.83 from the beam's axis and must drop out.
    n = w.OverlapBox(dir * 3.535f, {0.25f, 0.25f, 4.0f}, yaw45, out, 4, PhysicsLayers::AllLayers,
                     QueryTriggerInteraction::Collide);
    ASSERT_EQ(n, 1);
    EXPECT_NE(out[0], inside.shape);
}

TEST_F(PhysicsWorldTest, TriggerGivesOneEnterAndOneExit) {
    PhysicsWorld w;
    Made zone = Add(w, MotionType::Static, {0, 0, 0}, Box({1, 1, 1}), 0, true);
    Made probe = Add(w, MotionType::Kinematic, {-5, 0, 0}, Sphere(0.25f));
    int enters = 0, exits = 0, stays = 0;
    // The probe goes from x = -5 to 5 in steps of 0.1. It touches the zone while |x| is below 1 +
    // 0.25, about 25 steps: one Enter, then Stay events, then one Exit after it leaves. The bound
    // on stays leaves slack for the steps at the edges.
    for (int i = 0; i <= 100; ++i) {
        w.SetPose(probe.object, {-5.0f + i * 0.1f, 0, 0}, glm::quat(1, 0, 0, 0));
        w.Step(Dt);
        for (const auto& e : w.ContactEvents()) {
            ASSERT_TRUE(e.trigger);
            // The pair order is fixed: the zone, made first, is expected as a and the probe as b
            // in each phase.
            EXPECT_EQ(e.a, zone.shape);
            EXPECT_EQ(e.b, probe.shape);
            if (e.phase == ContactPhase::Enter) ++enters;
            if (e.phase == ContactPhase::Exit) ++exits;
            if (e.phase == ContactPhase::Stay) ++stays;
        }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_GT(stays, 15);
}

TEST_F(PhysicsWorldTest, BoundingBoxOverlapAloneIsNoEnter) {
    PhysicsWorld w;
    // A box turned 45 degrees: its bounding box reaches the sphere's corner, the box does not.
    glm::quat yaw45 = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    Add(w, MotionType::Static, {0, 0, 0}, Box({1, 1, 1}), 0, true, yaw45);
    // The sphere lies straight out from one of the turned box's faces, at 1.25 * 1.414 = 1.77 from
    // the centre. With the face at 1 and a radius of 0.2, a gap of about 0.57 remains although the
    // bounds overlap.
    Made probe = Add(w, MotionType::Kinematic, {1.25f, 0, 1.25f}, Sphere(0.2f));
    glm::vec3 min, max;
    ASSERT_TRUE(w.ShapeBounds(probe.shape, min, max));
    EXPECT_LT(min.x, 1.4142f);  // inside the rotated box's bounds
    for (int i = 0; i < 5; ++i) {
        w.Step(Dt);
        EXPECT_TRUE(w.ContactEvents().empty());
    }
}

TEST_F(PhysicsWorldTest, FallingBodyEntersCollisionOnceWithContactPoints) {
    PhysicsWorld w;
    Made floor = Add(w, MotionType::Static, {0, -0.5f, 0}, Box({10, 0.5f, 10}));
    Made ball = Add(w, MotionType::Dynamic, {0, 2, 0}, Sphere(0.5f));
    int enters = 0;
    // 150 steps are 3 seconds, time for the ball to drop 1.5 and settle. Resting contact must
    // carry on as the same pair; if it broke and formed again, the count of enters would exceed 1.
    for (int i = 0; i < 150; ++i) {
        w.Step(Dt);
        for (const auto& e : w.ContactEvents()) {
            if (e.phase != ContactPhase::Enter) continue;
            ++enters;
            EXPECT_FALSE(e.trigger);
            EXPECT_EQ(e.a, floor.shape);
            ASSERT_FALSE(e.points.empty());
            // Normals point from the ball (b) toward the floor (a).
            EXPECT_LT(e.points[0].normal.y, -0.9f);
            // The floor's top face is at -0.5 + 0.5 = 0, where the contact point has to lie.
            EXPECT_NEAR(e.points[0].point.y, 0.0f, 0.05f);
        }
    }
    EXPECT_EQ(enters, 1);
    glm::vec3 p;
    glm::quat r;
    w.GetPose(ball.object, p, r);
    EXPECT_NEAR(p.y, 0.5f, 0.05f);
}

TEST_F(PhysicsWorldTest, LayerMatrixChangeAppliesToExistingBodies) {
    PhysicsWorld w;
    Add(w, MotionType::Static, {0, -0.5f, 0}, Box({10, 0.5f, 10}), ObstacleLayer);
    Made ball = Add(w, MotionType::Dynamic, {0, 1, 0}, Sphere(0.5f), EnemyLayer);
    for (int i = 0; i < 60; ++i) w.Step(Dt);
    glm::vec3 p;
    glm::quat r;
    w.GetPose(ball.object, p, r);
    EXPECT_NEAR(p.y, 0.5f, 0.05f);
    // The ball is already resting when the pair is switched off, so the existing contact has to be
    // dropped and the ball set falling again. A rule applied only to new bodies or new pairs would
    // leave it at y = 0.5.
    PhysicsLayers::SetCollision(EnemyLayer, ObstacleLayer, false);
    for (int i = 0; i < 60; ++i) w.Step(Dt);
    w.GetPose(ball.object, p, r);
    EXPECT_LT(p.y, -2.0f);
}

TEST_F(PhysicsWorldTest, ForceModesChangeVelocityAsDocumented) {
    PhysicsWorld w;
    w.SetGravity({0, 0, 0});
    PhysicsObjectDesc d;
    d.motion = MotionType::Dynamic;
    d.mass = 2.0f;
    // Angular drag is switched off. The velocity is zeroed before the later cases so that each
    // starts from rest.
    d.angularDrag = 0.0f;
    PhysicsObjectId body = w.CreateObject(d);
    w.AddShape(body, Sphere(0.5f), {0, 0, 0}, glm::quat(1, 0, 0, 0), false, 0);
    // Impulse divides by mass, 4 / 2 = 2, while VelocityChange ignores it. Both must show in the
    // velocity straight away, without a step.
    w.AddForce(body, {4, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(w.LinearVelocity(body).x, 2.0f, 1e-5f);
    w.AddForce(body, {0, 3, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(w.LinearVelocity(body).y, 3.0f, 1e-5f);
    w.SetLinearVelocity(body, {0, 0, 0});
    // Force and Acceleration act over the next step, so they are read after Step: 10 / 2 * 0.02 =
    // 0.1 for Force, and 10 * 0.02 = 0.2 for Acceleration, which leaves the mass out.
    w.AddForce(body, {0, 0, 10}, ForceMode::Force);  // 10 N on 2 kg for one step
    w.Step(Dt);
    EXPECT_NEAR(w.LinearVelocity(body).z, 10.0f / 2.0f * Dt, 1e-4f);
    w.SetLinearVelocity(body, {0, 0, 0});
    w.AddForce(body, {0, 0, 10}, ForceMode::Acceleration);
    w.Step(Dt);
    EXPECT_NEAR(w.LinearVelocity(body).z, 10.0f * Dt, 1e-4f);

    // Constraints freeze axes.
    w.SetLinearVelocity(body, {0, 0, 0});
    w.SetConstraints(body, FreezePositionY);
    w.AddForce(body, {1, 1, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(w.LinearVelocity(body).y, 0.0f, 1e-6f);
    EXPECT_NEAR(w.LinearVelocity(body).x, 1.0f, 1e-6f);

    // Kinematic bodies ignore forces.
    w.SetMotion(body, MotionType::Kinematic);
    w.AddForce(body, {5, 0, 0}, ForceMode::Impulse);
    EXPECT_EQ(w.LinearVelocity(body), glm::vec3(0.0f));
}

TEST_F(PhysicsWorldTest, ExplosionFallsOffLinearlyAndLifts) {
    PhysicsWorld w;
    w.SetGravity({0, 0, 0});
    // With a mass of 1 the impulse equals the velocity it causes, so the results can be compared
    // directly with the explosion's strength.
    auto make = [&](glm::vec3 pos) {
        PhysicsObjectDesc d;
        d.motion = MotionType::Dynamic;
        d.position = pos;
        d.mass = 1.0f;
        PhysicsObjectId o = w.CreateObject(d);
        w.AddShape(o, Sphere(0.2f), {0, 0, 0}, glm::quat(1, 0, 0, 0), false, 0);
        return o;
    };
    PhysicsObjectId near = make({1, 0, 0});
    PhysicsObjectId far = make({3, 0, 0});
    PhysicsObjectId outside = make({5, 0, 0});
    // The share left is 1 - distance / radius, measured to the body's centre: 1 - 1/4 = 0.75, then
    // 1 - 3/4 = 0.25, and nothing at distance 5 beyond the radius of 4.
    for (auto o : {near, far, outside}) w.AddExplosionForce(o, 8.0f, {0, 0, 0}, 4.0f, 0.0f, ForceMode::Impulse);
    EXPECT_NEAR(w.LinearVelocity(near).x, 8.0f * 0.75f, 1e-4f);
    EXPECT_NEAR(w.LinearVelocity(far).x, 8.0f * 0.25f, 1e-4f);
    EXPECT_EQ(w.LinearVelocity(outside), glm::vec3(0.0f));

    PhysicsObjectId lifted = make({2, 0, 0});
    // The upward value lowers the blast's centre to (0, -2, 0), so the push toward (2, 0, 0) has
    // equal x and y parts, about 3.54 each. It turns the push without making it stronger.
    w.AddExplosionForce(lifted, 5.0f, {0, 0, 0}, 0.0f, 2.0f, ForceMode::Impulse);
    glm::vec3 v = w.LinearVelocity(lifted);
    EXPECT_GT(v.y, 0.0f);
    EXPECT_NEAR(glm::length(v), 5.0f, 1e-4f);  // radius 0: no fall-off
    EXPECT_NEAR(v.x, v.y, 1e-4f);              // centre lowered by 2 at distance 2: 45 degrees up
}

TEST_F(PhysicsWorldTest, KinematicMovePushesDynamicBody) {
    PhysicsWorld w;
    w.SetGravity({0, 0, 0});
    Made pusher = Add(w, MotionType::Kinematic, {0, 0, 0}, Box({0.5f, 0.5f, 0.5f}));
    Made ball = Add(w, MotionType::Dynamic, {1.2f, 0, 0}, Sphere(0.5f));
    for (int i = 1; i <= 20; ++i) {
        // MovePose sets a target that the next Step travels to, here 0.05 per step or 2.5 units a
        // second, so the ball is pushed along. The gap at the start is 0.2: the pusher's face is
        // at 0.5 and the ball's side at 0.7.
        w.MovePose(pusher.object, {i * 0.05f, 0, 0}, glm::quat(1, 0, 0, 0));
        w.Step(Dt);
    }
    glm::vec3 p;
    glm::quat r;
    w.GetPose(pusher.object, p, r);
    // Pushing the ball must not slow the pusher: it ends exactly on its last target. Its face is
    // then at 1.5, so the ball has to have been carried forward from 1.2.
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    w.GetPose(ball.object, p, r);
    EXPECT_GT(p.x, 1.6f);
}

// Kinematic and static objects are only refreshed when this class moves them: a sensor carried by
// MovePose still meets a static zone, a kinematic box through a static wall reports nothing, and a
// static floor whose box sits below its pivot keeps its pivot and stops a ball on its top face.
TEST_F(PhysicsWorldTest, MovedKinematicSensorsAndOffPivotStaticShapesKeepTheirPlaces) {
    PhysicsWorld w;
    PhysicsObjectDesc fd;
    fd.position = {0, 0, 0};
    PhysicsObjectId floor = w.CreateObject(fd);
    // The offset of -0.5 puts the box from y = -1 to 0 while the object's pivot stays at 0. The
    // checks below tell the two apart: the pose gives the pivot, and bounds and rays give the
    // surface.
    PhysicsShapeId floorShape = w.AddShape(floor, Box({10, 0.5f, 10}), {0, -0.5f, 0}, glm::quat(1, 0, 0, 0), false, 0);
    Made zone = Add(w, MotionType::Static, {5, 1, 0}, Box({0.5f, 0.5f, 0.5f}), 0, true);
    Made wall = Add(w, MotionType::Static, {-5, 1, 0}, Box({0.2f, 1, 1}));
    PhysicsObjectDesc cd;
    cd.motion = MotionType::Kinematic;
    cd.position = {0, 1, 0};
    PhysicsObjectId carrier = w.CreateObject(cd);
    PhysicsShapeId sensor = w.AddShape(carrier, Sphere(0.3f), {0, 0, 0}, glm::quat(1, 0, 0, 0), true, 0);
    Made block = Add(w, MotionType::Kinematic, {-3, 1, 0}, Box({0.3f, 0.3f, 0.3f}));
    Made ball = Add(w, MotionType::Dynamic, {2, 3, 2}, Sphere(0.5f));

    glm::vec3 p;
    glm::quat r;
    w.GetPose(floor, p, r);
    EXPECT_NEAR(p.y, 0.0f, 1e-6f);
    glm::vec3 lo, hi;
    ASSERT_TRUE(w.ShapeBounds(floorShape, lo, hi));
    EXPECT_NEAR(hi.y, 0.0f, 0.05f);
    RaycastHitData hit;
    // The ray comes down near a corner of the floor, clear of the other objects.
    ASSERT_TRUE(w.Raycast({-8, 5, -8}, {0, -1, 0}, 20, PhysicsLayers::AllLayers, QueryTriggerInteraction::Ignore, &hit));
    EXPECT_EQ(hit.shape, floorShape);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);

    int sensorEnters = 0, solidEvents = 0;
    // The sensor travels to x = 6 and overlaps the zone from about 4.2 to 5.8, so it enters once
    // and leaves. The block goes from -3 to -9, straight through the wall at -5; neither is
    // dynamic, so no solid event may appear.
    for (int i = 1; i <= 60; ++i) {
        w.MovePose(carrier, {i * 0.1f, 1, 0}, glm::quat(1, 0, 0, 0));
        w.MovePose(block.object, {-3.0f - i * 0.1f, 1, 0}, glm::quat(1, 0, 0, 0));
        w.Step(Dt);
        for (const auto& e : w.ContactEvents()) {
            if (e.trigger && e.phase == ContactPhase::Enter && e.a == zone.shape && e.b == sensor) ++sensorEnters;
            if (!e.trigger && (e.a == block.shape || e.b == block.shape)) ++solidEvents;
        }
    }
    EXPECT_EQ(sensorEnters, 1);
    EXPECT_EQ(solidEvents, 0);
    (void)wall;
    // Together with the loop above the ball gets 160 steps, 3.2 seconds, to land with its centre
    // one radius above the floor.
    for (int i = 0; i < 100; ++i) w.Step(Dt);
    w.GetPose(ball.object, p, r);
    EXPECT_NEAR(p.y, 0.5f, 0.05f);
}

// The step moves the sensors of the objects that have one; a sensor that leaves the world and
// comes back in any way, or shares its object with another, must still follow its object.
TEST_F(PhysicsWorldTest, SensorsFollowTheirObjectWhateverTookThemOutOfTheWorld) {
    PhysicsWorld w;
    PhysicsObjectDesc cd;
    cd.motion = MotionType::Kinematic;
    PhysicsObjectId carrier = w.CreateObject(cd);
    PhysicsShapeId sensor = w.AddShape(carrier, Sphere(0.3f), {0, 0, 0}, glm::quat(1, 0, 0, 0), true, 0);
    PhysicsShapeId second = w.AddShape(carrier, Sphere(0.3f), {0, 0, 2}, glm::quat(1, 0, 0, 0), true, 0);
    Made other = Add(w, MotionType::Kinematic, {0, 0, -5}, Sphere(0.3f), 0, true);
    // Tells whether the main sensor is at a point, using a small probe and looking for that one
    // id. The second sensor sits 2 away on the same object, so finding it does not count as
    // success.
    auto touches = [&](const glm::vec3& at) {
        PhysicsShapeId found[8];
        int n = w.OverlapSphere(at, 0.1f, found, 8, PhysicsLayers::AllLayers, QueryTriggerInteraction::Collide);
        return std::find(found, found + n, sensor) != found + n;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases run in order on one world and their effects stay: geometry is replaced before the
    // companion is removed, and the last two delete things for good. Changes that include a Step
    // let the world run while the sensor is in its other state.
    const Case cases[] = {
        {"plain move", [] {}},
        {"disabled and enabled", [&] { w.SetShapeEnabled(sensor, false); w.Step(Dt); w.SetShapeEnabled(sensor, true); }},
        {"solid and trigger again", [&] { w.SetShapeTrigger(sensor, false); w.Step(Dt); w.SetShapeTrigger(sensor, true); }},
        {"new geometry", [&] { w.SetShapeGeometry(sensor, Sphere(0.35f), {0, 0, 0}, glm::quat(1, 0, 0, 0)); }},
        {"static and back", [&] { w.SetMotion(carrier, MotionType::Static); w.Step(Dt); w.SetMotion(carrier, MotionType::Kinematic); }},
        {"its companion removed", [&] { w.RemoveShape(second); }},
        {"another sensor's object gone", [&] { w.DestroyObject(other.object); }},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        c.change();
        glm::vec3 from{x, 0, 0};
        // A move of 3 is far more than the sensor's radius plus the probe's, so the old place must
        // read empty; a sensor left behind would still be found there.
        x += 3.0f;
        glm::vec3 to{x, 0, 0};
        w.MovePose(carrier, to, glm::quat(1, 0, 0, 0));
        w.Step(Dt);
        EXPECT_TRUE(touches(to)) << c.what;
        EXPECT_FALSE(touches(from)) << c.what;
        // A teleport carries it as well.
        x += 3.0f;
        // SetPose takes effect at once, so the sensor is checked without a step, unlike after
        // MovePose.
        w.SetPose(carrier, {x, 0, 0}, glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(touches({x, 0, 0})) << c.what;
        EXPECT_FALSE(touches(to)) << c.what;
    }
}

TEST_F(PhysicsWorldTest, CompoundBodyKeepsPivotAndReportsChildShapes) {
    PhysicsWorld w;
    PhysicsObjectDesc d;
    d.motion = MotionType::Dynamic;
    d.position = {0, 5, 0};
    PhysicsObjectId body = w.CreateObject(d);
    // With the pivot at y = 5, the solid spheres are centred at 5.5 and 6.5 and the sensor at 6.
    // They sit on layers 0, 3 and 4, so a mask can single out one child of the body.
    PhysicsShapeId low = w.AddShape(body, Sphere(0.5f), {0, 0.5f, 0}, glm::quat(1, 0, 0, 0), false, 0);
    PhysicsShapeId high = w.AddShape(body, Sphere(0.5f), {0, 1.5f, 0}, glm::quat(1, 0, 0, 0), false, 3);
    PhysicsShapeId sensor = w.AddShape(body, Sphere(1.0f), {0, 1, 0}, glm::quat(1, 0, 0, 0), true, 4);
    glm::vec3 p;
    glm::quat r;
    w.GetPose(body, p, r);
    EXPECT_NEAR(p.y, 5.0f, 1e-5f);
    // The two equal solid spheres balance at 6, one above the pivot. GetPose has to go on giving
    // the pivot at 5, not this centre.
    EXPECT_NEAR(w.WorldCenterOfMass(body).y, 6.0f, 1e-5f);
    RaycastHitData hit;
    ASSERT_TRUE(w.Raycast({0, 10, 0}, {0, -1, 0}, 20, PhysicsLayers::AllLayers, QueryTriggerInteraction::Ignore, &hit));
    EXPECT_EQ(hit.shape, high);
    // The mask drops the upper sphere on layer 3, so the ray passes through it to the lower one,
    // though both belong to one body.
    ASSERT_TRUE(w.Raycast({0, 10, 0}, {0, -1, 0}, 20, 1u << 0, QueryTriggerInteraction::Ignore, &hit));
    EXPECT_EQ(hit.shape, low);
    // The sensor's top, 6 + 1, and the upper sphere's top, 6.5 + 0.5, are both at y = 7, so this
    // expects the sensor to be reported at equal distance.
    ASSERT_TRUE(w.Raycast({0, 10, 0}, {0, -1, 0}, 20, PhysicsLayers::AllLayers, QueryTriggerInteraction::Collide, &hit));
    EXPECT_EQ(hit.shape, sensor);
    // The sensor follows the falling body.
    for (int i = 0; i < 10; ++i) w.Step(Dt);
    ASSERT_TRUE(w.Raycast({0, 10, 0}, {0, -1, 0}, 20, 1u << 4, QueryTriggerInteraction::Collide, &hit));
    w.GetPose(body, p, r);
    // The sensor's top is its offset plus its radius above the pivot, 1 + 1 = 2, wherever the fall
    // has taken the body.
    EXPECT_NEAR(hit.point.y, p.y + 2.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, ConeTwistJointHoldsAfterFall) {
    PhysicsWorld w;
    Add(w, MotionType::Static, {0, -0.5f, 0}, Box({10, 0.5f, 10}));
    Made torso = Add(w, MotionType::Dynamic, {0, 3, 0}, Box({0.3f, 0.4f, 0.2f}));
    Made arm = Add(w, MotionType::Dynamic, {0.6f, 3.2f, 0}, Box({0.25f, 0.08f, 0.08f}));
    ConeTwistJointDesc jd;
    jd.body = arm.object;
    jd.connected = torso.object;
    // The anchor is in the arm's own space: 0.6 - 0.3 = 0.3 in x, which is on the torso's side
    // face, at a height of 3.2.
    jd.anchor = {-0.3f, 0, 0};
    jd.axis = {1, 0, 0};
    jd.swingAxis = {0, 0, 1};
    jd.enableProjection = true;
    PhysicsJointId joint = w.CreateConeTwistJoint(jd);
    ASSERT_NE(joint, 0u);
    // The sideways push makes the joint work against a swing as well as the fall and the landing.
    w.AddForce(arm.object, {0, 0, 3}, ForceMode::Impulse);
    for (int i = 0; i < 200; ++i) w.Step(Dt);
    glm::vec3 a, b;
    ASSERT_TRUE(w.JointWorldAnchors(joint, a, b));
    // Both anchors mark the same joint point, one carried by each body, so their distance shows
    // how far the joint has been pulled apart.
    EXPECT_LT(glm::length(a - b), 0.1f);
    glm::vec3 p;
    glm::quat r;
    w.GetPose(torso.object, p, r);
    // The torso's largest half extent is 0.4, so a centre between 0 and 0.6 means it lies on the
    // floor and has not sunk through.
    EXPECT_LT(p.y, 0.6f);
    EXPECT_GT(p.y, 0.0f);
}

TEST_F(PhysicsWorldTest, DestroyedObjectEndsItsPairs) {
    PhysicsWorld w;
    Made zone = Add(w, MotionType::Static, {0, 0, 0}, Box({1, 1, 1}), 0, true);
    Made probe = Add(w, MotionType::Kinematic, {0, 0, 0}, Sphere(0.25f));
    w.Step(Dt);
    ASSERT_EQ(CountEvents(w, ContactPhase::Enter, true), 1);
    // The shape id is dead at once, but the pair's Exit comes with the next step. It must be
    // reported exactly once and still name the surviving zone.
    w.DestroyObject(probe.object);
    EXPECT_FALSE(w.HasShape(probe.shape));
    w.Step(Dt);
    ASSERT_EQ(CountEvents(w, ContactPhase::Exit, true), 1);
    EXPECT_EQ(w.ContactEvents()[0].a, zone.shape);
    w.Step(Dt);
    EXPECT_TRUE(w.ContactEvents().empty());
}

TEST_F(PhysicsWorldTest, SameInputsGiveBitIdenticalPoses) {
    // Each run builds its own world, so nothing carries over from the first to the second except
    // state held outside the world. Boxes and spheres are stacked close together to give many
    // contacts, where a change in solving order would show.
    auto run = [](std::vector<float>& out) {
        PhysicsWorld w;
        Add(w, MotionType::Static, {0, -0.5f, 0}, Box({20, 0.5f, 20}));
        std::vector<PhysicsObjectId> bodies;
        for (int i = 0; i < 50; ++i) {
            glm::vec3 pos(float(i % 7) * 0.9f - 3.0f, 1.0f + float(i / 7) * 1.1f, float(i % 3) * 0.7f);
            ShapeDesc s = (i % 2) ? Sphere(0.4f) : Box({0.35f, 0.35f, 0.35f});
            bodies.push_back(Add(w, MotionType::Dynamic, pos, s).object);
        }
        for (int step = 0; step < 1000; ++step) {
            // Bodies 0 to 9 each get one kick, at steps 0, 100 and so on up to 900, which keeps
            // the pile moving through the run.
            if (step % 100 == 0) w.AddForce(bodies[step / 100], {1, 4, 0}, ForceMode::Impulse);
            w.Step(Dt);
        }
        for (auto b : bodies) {
            glm::vec3 p;
            glm::quat r;
            w.GetPose(b, p, r);
            out.insert(out.end(), {p.x, p.y, p.z, r.x, r.y, r.z, r.w});
        }
    };
    std::vector<float> first, second;
    run(first);
    run(second);
    ASSERT_EQ(first.size(), second.size());
    // Compares raw bytes with no tolerance: 50 bodies with 7 floats each. The size check above has
    // to come first, since the byte count is taken from the first run alone.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

TEST_F(PhysicsWorldTest, LayerTableLoadsNamesAndIgnoredPairs) {
    auto table = nlohmann::json::parse(R"({"layers": {"12": "Obstacle", "13": "Ragdoll"},
                                            "ignore": [["Ragdoll", "Ragdoll"]]})");
    ASSERT_TRUE(PhysicsLayers::LoadFromJson(table));
    EXPECT_EQ(PhysicsLayers::NameToLayer("Obstacle"), 12);
    EXPECT_EQ(PhysicsLayers::NameToLayer("Nothing"), -1);
    EXPECT_EQ(PhysicsLayers::GetMask({"Obstacle", "Ragdoll"}), (1u << 12) | (1u << 13));
    // A pair may name the same layer twice, which stops that layer from colliding with itself; its
    // contacts with other layers stay on.
    EXPECT_FALSE(PhysicsLayers::CanCollide(13, 13));
    EXPECT_TRUE(PhysicsLayers::CanCollide(12, 13));
    uint64_t version = PhysicsLayers::Version();
    // An unknown layer name makes the whole load fail. The unchanged version and the still ignored
    // pair show that a refused table leaves the current one as it was.
    EXPECT_FALSE(PhysicsLayers::LoadFromJson(nlohmann::json::parse(R"({"ignore": [["Ragdoll", "Missing"]]})")));
    EXPECT_EQ(PhysicsLayers::Version(), version);
    EXPECT_FALSE(PhysicsLayers::CanCollide(13, 13));
}

TEST_F(PhysicsWorldTest, LayerTableOnlyListsTheLayersALayerMeets) {
    auto table = nlohmann::json::parse(R"({"layers": {"8": "Player", "12": "Obstacle", "17": "Trigger"},
                                            "only": {"Trigger": ["Player"]}})");
    ASSERT_TRUE(PhysicsLayers::LoadFromJson(table));
    // The listed layer meets layer 8 and nothing else, not even itself at 17. Both argument orders
    // are checked because the rule is written from one side but has to hold from both.
    for (int layer = 0; layer < PhysicsLayers::Count; ++layer) {
        EXPECT_EQ(PhysicsLayers::CanCollide(17, layer), layer == 8) << layer;
        EXPECT_EQ(PhysicsLayers::CanCollide(layer, 17), layer == 8) << layer;
    }
    // Layers that the entry does not concern keep colliding with each other.
    EXPECT_TRUE(PhysicsLayers::CanCollide(8, 12));
    uint64_t version = PhysicsLayers::Version();
    EXPECT_FALSE(PhysicsLayers::LoadFromJson(nlohmann::json::parse(R"({"only": {"Trigger": ["Missing"]}})")));
    // The value has to be an array of names; a bare string is refused even though the name exists.
    // Neither refused load may raise the version.
    EXPECT_FALSE(PhysicsLayers::LoadFromJson(nlohmann::json::parse(R"({"only": {"Trigger": "Player"}})")));
    EXPECT_EQ(PhysicsLayers::Version(), version);
}
