/*
 * Exercises bodies, colliders, contact callbacks, queries and a joint in a live scene. Tests build
 * objects, step the scene and read the outcome from transforms, from queries and from the counters
 * of a logging component. Data runs both ways: a transform changed by hand is carried into the
 * physics world by the next step or query, and a simulated body writes its pose back to its
 * transform. Layers and gravity are global, so the fixture resets the layers around each test and
 * the test that changes gravity restores it.
 */
#include <functional>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

constexpr float Frame = 0.02f;  // one fixed step per frame

// Counts the contacts its object receives and keeps what came with them, so a test can look after
// stepping. The two flags make it destroy an object from inside the callback, while contacts are
// still being handed out.
struct ContactLog : Component {
    int triggerEnters = 0, triggerStays = 0, triggerExits = 0, collisionEnters = 0;
    // Enters and exits share one list, exits with a prefix, so comparing the list checks order as
    // well as number. Names are kept instead of pointers because the other object may be gone by
    // the time the test reads them.
    std::vector<std::string> others;
    Collision lastCollision;
    bool destroySelfOnCollision = false;
    bool destroyOtherOnTrigger = false;
    void OnTriggerEnter(Collider& other) override {
        ++triggerEnters;
        others.push_back(other.gameObject().Name());
        if (destroyOtherOnTrigger) GetScene().Destroy(&other.gameObject());
    }
    void OnTriggerStay(Collider&) override { ++triggerStays; }
    void OnTriggerExit(Collider& other) override {
        ++triggerExits;
        others.push_back("exit:" + other.gameObject().Name());
    }
    void OnCollisionEnter(const Collision& c) override {
        ++collisionEnters;
        // Copied, because the argument is just a reference lent for the call.
        lastCollision = c;
        if (destroySelfOnCollision) GetScene().Destroy(&gameObject());
    }
};

// A component without contact hooks. Tests put it beside the logging ones, or use its value to
// prove that they got the right instance.
struct Marker : Component {
    int value = 7;
};

// Has the contact hooks only through its base type.
struct InheritedLog : ContactLog {};

class PhysicsComponentsTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        PhysicsLayers::ResetDefaults();
    }
    // Resets again afterwards, so that other fixtures in the same process don't see layers a test
    // has changed.
    void TearDown() override {
        SceneFixture::TearDown();
        PhysicsLayers::ResetDefaults();
    }

    // A box 1 unit thick centered at -0.5, so its top is at y = 0 and a ball of radius 0.5 rests
    // at y = 0.5. It has no Rigidbody and therefore stays static.
    GameObject* Floor() {
        GameObject* floor = scene->CreateGameObject("Floor");
        floor->SetLayer(12);
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        return floor;
    }
};

}  // namespace

TEST_F(PhysicsComponentsTest, TriggerEnterAndExitReachBothSidesOnce) {
    GameObject* zone = scene->CreateGameObject("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize({2, 2, 2});
    box->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();

    GameObject* bullet = scene->CreateGameObject("Bullet");
    bullet->transform().SetPosition({-4, 0, 0});
    auto* body = bullet->AddComponent<Rigidbody>();
    // Kinematic, so the test moves it through its transform and gravity leaves it alone. One side
    // needs a body at all, since two static colliders report no trigger contact.
    body->SetIsKinematic(true);
    bullet->AddComponent<SphereCollider>()->SetRadius(0.2f);
    auto* bulletLog = bullet->AddComponent<ContactLog>();

    // The bullet goes from x = -4 to 4. The zone spans -1 to 1, and with the radius of 0.2 they
    // overlap from -1.2 to 1.2: about 24 steps, well over the 10 stays asked for, with the exit
    // long before the end.
    for (int i = 0; i < 80; ++i) {
        bullet->transform().Translate({0.1f, 0, 0});
        scene->Step(Frame);
    }
    EXPECT_EQ(zoneLog->triggerEnters, 1);
    EXPECT_EQ(zoneLog->triggerExits, 1);
    EXPECT_GT(zoneLog->triggerStays, 10);
    EXPECT_EQ(bulletLog->triggerEnters, 1);
    EXPECT_EQ(bulletLog->triggerExits, 1);
    // Comparing the whole list also rules out repeated enters and contacts with anything else.
    EXPECT_EQ(zoneLog->others, (std::vector<std::string>{"Bullet", "exit:Bullet"}));
    EXPECT_EQ(bulletLog->others, (std::vector<std::string>{"Zone", "exit:Zone"}));
}

// Contacts reach only the components whose type has the hook, which a type may have from its
// base; components without one sit beside them on both sides.
TEST_F(PhysicsComponentsTest, ContactHooksReachTypesThatHaveThemAlsoFromABase) {
    Floor()->AddComponent<Marker>();
    GameObject* zone = scene->CreateGameObject("Zone");
    zone->AddComponent<Marker>();
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize({2, 2, 2});
    box->SetIsTrigger(true);
    // Moved after its collider was added. The zone now spans y = 2 to 4, between the ball's start
    // and the floor.
    zone->transform().SetPosition({0, 3, 0});
    auto* zoneLog = zone->AddComponent<InheritedLog>();

    GameObject* ball = scene->CreateGameObject("Ball");
    ball->AddComponent<Marker>();
    ball->transform().SetPosition({0, 5, 0});
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* ballLog = ball->AddComponent<InheritedLog>();
    // Two seconds. The ball needs just under one to drop 4.5 units, so it passes through the zone
    // and lands on the floor.
    Frames(100, Frame);
    EXPECT_EQ(zoneLog->triggerEnters, 1);
    EXPECT_GT(zoneLog->triggerStays, 1);
    EXPECT_EQ(zoneLog->triggerExits, 1);
    EXPECT_EQ(ballLog->triggerEnters, 1);
    EXPECT_EQ(ballLog->triggerExits, 1);
    EXPECT_EQ(ballLog->collisionEnters, 1);
    // The floor is missing here because a collision raises its own counter and adds no name.
    EXPECT_EQ(ballLog->others, (std::vector<std::string>{"Zone", "exit:Zone"}));
}

TEST_F(PhysicsComponentsTest, StaticTriggerIgnoresStaticCollider) {
    GameObject* zone = scene->CreateGameObject("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    auto* log = zone->AddComponent<ContactLog>();
    GameObject* wall = scene->CreateGameObject("Wall");
    wall->AddComponent<BoxCollider>();
    // Both boxes lie at the origin and overlap fully. The absence of an enter shows that a pair
    // without any Rigidbody is passed over.
    Frames(5, Frame);
    EXPECT_EQ(log->triggerEnters, 0);
}

TEST_F(PhysicsComponentsTest, BodyDestroyedInItsOwnCallbackIsSafe) {
    Floor();
    // Handles turn false once their object is destroyed, where a plain pointer would dangle.
    std::vector<Handle<GameObject>> balls;
    for (int i = 0; i < 5; ++i) {
        GameObject* ball = scene->CreateGameObject("Ball");
        // The centers lie at x = 0, 1.5, 3, 4.5 and 6. The grinder's radius of 3 plus a ball's 0.5
        // reaches the first three at once; the last two fall to the floor and destroy themselves
        // in their own callback.
        ball->transform().SetPosition({i * 1.5f, 1.0f, 0});
        ball->AddComponent<Rigidbody>();
        ball->AddComponent<SphereCollider>();
        ball->AddComponent<ContactLog>()->destroySelfOnCollision = true;
        balls.emplace_back(ball);
    }
    // A trigger that destroys whatever enters it, twice over in one step.
    GameObject* grinder = scene->CreateGameObject("Grinder");
    grinder->transform().SetPosition({0, 1.0f, 0});
    auto* g = grinder->AddComponent<SphereCollider>();
    g->SetRadius(3.0f);
    g->SetIsTrigger(true);
    // The floor overlaps this trigger as well, but neither has a body, so it isn't reported and
    // survives.
    grinder->AddComponent<ContactLog>()->destroyOtherOnTrigger = true;
    Frames(60, Frame);
    for (auto& b : balls) EXPECT_FALSE(b);
    // Destroying an object from a callback, even more than once, must not log an error.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0);
}

TEST_F(PhysicsComponentsTest, CollisionEnterCarriesOtherSideAndUpwardNormal) {
    GameObject* floor = Floor();
    GameObject* ball = scene->CreateGameObject("Ball");
    ball->transform().SetPosition({0, 2, 0});
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>();
    auto* log = ball->AddComponent<ContactLog>();
    Frames(80, Frame);
    // Stops here on failure, as lastCollision is filled by the first collision and would hold
    // nothing useful without one.
    ASSERT_EQ(log->collisionEnters, 1);
    EXPECT_EQ(log->lastCollision.GetGameObject(), floor);
    // Null is right for a static collider: the other side has an object but no Rigidbody.
    EXPECT_EQ(log->lastCollision.GetRigidbody(), nullptr);
    ASSERT_GT(log->lastCollision.ContactCount(), 0);
    // The normal points from the floor toward the ball that receives the callback.
    EXPECT_GT(log->lastCollision.contacts[0].normal.y, 0.9f);
    EXPECT_LT(log->lastCollision.relativeVelocity.y, 0.0f);  // the floor moves up toward the falling ball
    EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsComponentsTest, TransformMovesTeleportBodies) {
    Floor();
    GameObject* box = scene->CreateGameObject("Box");
    box->transform().SetPosition({0, 0.5f, 0});
    auto* body = box->AddComponent<Rigidbody>();
    box->AddComponent<BoxCollider>();
    Frames(10, Frame);
    // By now the simulation owns the pose. Writing the transform must still win and move the body
    // at once, not sweep it there.
    box->transform().SetPosition({5, 3, 5});
    scene->Step(Frame);
    EXPECT_NEAR(body->Position().x, 5.0f, 1e-4f);
    // Below 3 after one step, so gravity already acted from the new place.
    EXPECT_LT(body->Position().y, 3.0f);
    EXPECT_NEAR(box->transform().Position().y, body->Position().y, 1e-5f);
}

TEST_F(PhysicsComponentsTest, RaycastFindsColliderObjectAndComponent) {
    GameObject* enemy = scene->CreateGameObject("Enemy");
    enemy->SetLayer(10);
    enemy->transform().SetPosition({0, 1, 6});
    enemy->AddComponent<CapsuleCollider>();
    enemy->AddComponent<Marker>()->value = 42;
    // Moved after it entered the world, in the same frame as the query.
    enemy->transform().SetPosition({0, 1, 5});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 20.0f, 1u << 10));
    ASSERT_NE(hit.GetCollider(), nullptr);
    // The capsule's radius of 0.5 puts its near side at 5 - 0.5 = 4.5. A query that still saw the
    // old place would report 5.5.
    EXPECT_NEAR(hit.distance, 4.5f, 5e-3f);
    auto* marker = hit.GetCollider()->GetComponent<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->value, 42);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20.0f, 1u << 12));

    // A layer change is seen by the next query frame.
    enemy->SetLayer(12);
    scene->Step(Frame);
    // Both masks are checked: the collider has to appear on its new layer and vanish from the old
    // one.
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20.0f, 1u << 12));
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20.0f, 1u << 10));

    Collider* found[4];
    // The return value tells how many entries were written; the array isn't initialized, so
    // nothing beyond that count may be read.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 1, 5}, 1.0f, found, 4), 1);
    EXPECT_EQ(found[0]->gameObject().Name(), "Enemy");
}

TEST_F(PhysicsComponentsTest, DisabledColliderLeavesTheWorld) {
    GameObject* wall = scene->CreateGameObject("Wall");
    wall->transform().SetPosition({0, 0, 3});
    auto* box = wall->AddComponent<BoxCollider>();
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f));
    // No step runs between these switches and the rays, so a collider has to leave and enter the
    // world right away.
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f));
    // Here the collider itself stays enabled; an inactive object takes it out all the same.
    wall->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f));
}

TEST_F(PhysicsComponentsTest, BodyAddedLaterAdoptsItsColliders) {
    Floor();
    GameObject* crate = scene->CreateGameObject("Crate");
    crate->transform().SetPosition({0, 3, 0});
    auto* box = crate->AddComponent<BoxCollider>();
    GameObject* handle = scene->CreateGameObject("Handle", &crate->transform());
    handle->transform().SetLocalPosition({0, 0.75f, 0});
    auto* knob = handle->AddComponent<SphereCollider>();
    knob->SetRadius(0.25f);
    Frames(5, Frame);
    // Without a body the crate hangs in the air: its colliders are static.
    EXPECT_NEAR(crate->transform().Position().y, 3.0f, 1e-6f);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);

    // The body takes over the colliders on its own object and on the child, at once and without a
    // step.
    auto* body = crate->AddComponent<Rigidbody>();
    EXPECT_EQ(box->AttachedRigidbody(), body);
    EXPECT_EQ(knob->AttachedRigidbody(), body);
    Frames(100, Frame);
    // The unit crate rests at 0.5 and carries the handle 0.75 higher, at 1.25, so the two move as
    // one body.
    EXPECT_NEAR(crate->transform().Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(handle->transform().Position().y, 1.25f, 0.05f);

    // Removes just the component. The colliders stay behind as static ones and can still be hit.
    scene->Destroy(body);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(box->IsInWorld());
    // The mask leaves out the floor on layer 12, so the hit has to come from the crate or its
    // handle.
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, 1u << 0));
}

TEST_F(PhysicsComponentsTest, InterpolatedBodyDrawsBetweenSteps) {
    // With gravity off, the set velocity alone moves the ball. The setting is global and is put
    // back at the end.
    Physics::SetGravity({0, 0, 0});
    GameObject* ball = scene->CreateGameObject("Ball");
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetInterpolation(RigidbodyInterpolation::Interpolate);
    ball->AddComponent<SphereCollider>();
    // A step at rest first, so that there is an earlier pose to draw from.
    scene->Step(Frame);
    body->SetVelocity({1, 0, 0});
    scene->Step(Frame);  // one step: the body is at 0.02
    EXPECT_NEAR(body->Position().x, 0.02f, 1e-5f);
    // Less than a fixed step, so the body doesn't advance. The transform is drawn between the last
    // two poses, 0 and 0.02.
    scene->Step(0.01f);  // half way to the next step
    EXPECT_GT(ball->transform().Position().x, 0.0f);
    EXPECT_LT(ball->transform().Position().x, 0.02f + 1e-5f);
    Physics::SetGravity({0, -9.81f, 0});
}

TEST_F(PhysicsComponentsTest, ATeleportOfAnInterpolatedBodyFromAContactSticks) {
    // A trigger below that puts whatever falls in back at the origin, as a level's guard does.
    struct Guard : Component {
        void OnTriggerEnter(Collider& other) override {
            other.transform().SetPosition({0, 5, 0});
            // Clears the speed too, or the ball would carry its fall on from the new place.
            if (auto* b = other.gameObject().GetComponent<Rigidbody>()) b->SetVelocity({0, 0, 0});
        }
    };
    GameObject* zone = scene->CreateGameObject("Zone");
    zone->transform().SetPosition({0, -20, 0});
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize({10, 2, 10});
    box->SetIsTrigger(true);
    zone->AddComponent<Guard>();
    GameObject* ball = scene->CreateGameObject("Ball");
    // The zone spans y = -21 to -19, so the ball starts inside it and the trigger fires early in
    // the three frames.
    ball->transform().SetPosition({0, -19.5f, 0});
    ball->AddComponent<Rigidbody>()->SetInterpolation(RigidbodyInterpolation::Interpolate);
    ball->AddComponent<SphereCollider>();
    Frames(3, Frame);
    // From y = 5, three frames of falling cost about 0.02. If interpolation drew from the poses
    // stored before the teleport, the transform would be back near -19.5.
    EXPECT_GT(ball->transform().Position().y, 4.0f);
}

// A limb keeps the limits of the pose it was rigged in, whatever pose it has when its body turns
// dynamic; a pose beyond them is turned back inside about the anchor.
TEST_F(PhysicsComponentsTest, CharacterJointKeepsTheLimitsOfItsRiggedPose) {
    GameObject* torso = scene->CreateGameObject("Torso");
    torso->transform().SetPosition({0, 2, 0});
    torso->AddComponent<BoxCollider>()->SetSize({0.4f, 0.6f, 0.2f});
    auto* torsoBody = torso->AddComponent<Rigidbody>();
    torsoBody->SetIsKinematic(true);
    GameObject* arm = scene->CreateGameObject("Arm", &torso->transform());
    arm->transform().SetLocalPosition({0.3f, 0.2f, 0});
    auto* shape = arm->AddComponent<BoxCollider>();
    shape->SetSize({0.1f, 0.6f, 0.1f});
    // The box hangs from y = 0 to -0.6, which puts the arm's origin at its upper end, the shoulder
    // about which it turns.
    shape->SetCenter({0, -0.3f, 0});
    auto* armBody = arm->AddComponent<Rigidbody>();
    armBody->SetIsKinematic(true);
    armBody->SetUseGravity(false);
    auto* joint = arm->AddComponent<CharacterJoint>();
    // The twist axis runs down along the limb, and the first swing axis is x, the one the poses
    // below turn about.
    joint->axis = {0, -1, 0};
    joint->swingAxis = {1, 0, 0};
    joint->swing1Limit = 80.0f;
    joint->swing2Limit = 40.0f;
    joint->lowTwistLimit = -20.0f;
    joint->highTwistLimit = 20.0f;
    joint->SetConnectedBody(torsoBody);
    // Steps once while the arm still hangs straight down, the pose from which the limits count.
    Frames(1, Frame);
    // Angle between the arm's and the torso's downward directions, 0 in the rigged pose. The clamp
    // keeps acos from returning NaN when rounding lifts the dot product just above 1.
    auto swing = [&] {
        glm::vec3 limb = arm->transform().TransformDirection({0, -1, 0});
        return glm::degrees(std::acos(std::clamp(glm::dot(limb, torso->transform().TransformDirection({0, -1, 0})), -1.0f, 1.0f)));
    };

    arm->transform().SetLocalRotation(glm::angleAxis(glm::radians(-40.0f), glm::vec3(1, 0, 0)));
    EXPECT_FALSE(joint->ClampPoseToLimits()) << "within the limits: left as it is";
    EXPECT_NEAR(swing(), 40.0f, 0.01f);
    // Raised to aim, past the 80 degree swing: turned back inside, the shoulder where it was.
    glm::vec3 shoulder = arm->transform().Position();
    // The right-hand factor acts first: a twist of 35 degrees about the limb, past the limit of
    // 20, then a swing of 100 degrees, past 80. The twist doesn't change the swing angle.
    arm->transform().SetLocalRotation(glm::angleAxis(glm::radians(-100.0f), glm::vec3(1, 0, 0)) *
                                      glm::angleAxis(glm::radians(35.0f), glm::vec3(0, 1, 0)));
    Frames(1, Frame);  // the kinematic body follows the pose
    EXPECT_TRUE(joint->ClampPoseToLimits());
    EXPECT_LT(swing(), 80.0f);
    // The lower bound shows that the arm was brought back to its limit and not reset to the rigged
    // pose.
    EXPECT_GT(swing(), 60.0f);
    EXPECT_LT(glm::distance(arm->transform().Position(), shoulder), 1e-4f);

    // Released and swung on: the limit stops it near 80 degrees from the rigged pose, not 80
    // degrees beyond the pose it was released in.
    armBody->SetIsKinematic(false);
    Frames(1, Frame);
    // Turns the arm further in the direction it was raised. Free of a limit, 6 rad/s would carry
    // it almost once around in the second that follows.
    armBody->SetAngularVelocity({-6.0f, 0, 0});
    float most = 0.0f;
    for (int i = 0; i < 50; ++i) {
        Frames(1, Frame);
        // Keeps the largest angle seen, since the arm may have swung back from the limit by the
        // last frame.
        most = std::max(most, swing());
    }
    // Allows 8 degrees of give. Limits counted from the release pose, itself above 60 degrees,
    // would let it go past 140.
    EXPECT_LT(most, 88.0f);
    glm::vec3 a, b;
    // The two anchors are the same shoulder point seen from both bodies; a gap would mean the
    // joint was pulled apart.
    ASSERT_TRUE(joint->WorldAnchors(a, b));
    EXPECT_LT(glm::distance(a, b), 0.05f);
}

// A sync visits only what sits on a transform that changed since the last one: every kind of
// change must reach the world, however it came (own move, an ancestor's move or scale, a new
// parent, a layer set on the object or from above), also for a body that came back.
TEST_F(PhysicsComponentsTest, EveryKindOfChangeSinceTheLastSyncReachesTheWorld) {
    GameObject* holder = scene->CreateGameObject("Holder");
    GameObject* other = scene->CreateGameObject("Other");
    other->transform().SetPosition({0, 0, 20});
    GameObject* post = scene->CreateGameObject("Post", &holder->transform());
    post->SetLayer(10);
    post->AddComponent<SphereCollider>()->SetRadius(0.5f);
    GameObject* crate = scene->CreateGameObject("Crate", &holder->transform());
    crate->SetLayer(10);
    crate->transform().SetLocalPosition({0, 0, -8});
    // The crate has a body and the post has just a collider, so both ways into the physics world
    // are covered.
    auto* body = crate->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    crate->AddComponent<BoxCollider>();
    scene->Step(Frame);

    // A small sphere finds a collider only close to the place asked for, and the name tells the
    // two objects apart.
    auto found = [&](const glm::vec3& at, int layer, const char* name) {
        Collider* hits[8];
        int n = Physics::OverlapSphereNonAlloc(at, 0.2f, hits, 8, 1u << layer);
        for (int i = 0; i < n; ++i)
            if (hits[i]->gameObject().Name() == name) return true;
        return false;
    };
    // One change and the state expected after it. The cases build on each other, so their order
    // matters and an expected place includes the earlier changes.
    struct Case {
        const char* what;
        std::function<void()> change;
        glm::vec3 post, crate;  // where each is found afterwards, and on which layer
        int postLayer, crateLayer;
    };
    // After the second and third case the holder is at y = 2 with scale 2: the post's local x of 3
    // lands at 6 and the crate's local z of -8 at -16. The new parent keeps local values and has
    // scale 1, so the post comes to (3, 0, 20).
    const Case cases[] = {
        {"own move", [&] { post->transform().SetLocalPosition({3, 0, 0}); }, {3, 0, 0}, {0, 0, -8}, 10, 10},
        {"ancestor moves", [&] { holder->transform().SetPosition({0, 2, 0}); }, {3, 2, 0}, {0, 2, -8}, 10, 10},
        {"ancestor scales", [&] { holder->transform().SetLocalScale(glm::vec3(2.0f)); }, {6, 2, 0}, {0, 2, -16}, 10, 10},
        {"layer of its own", [&] { post->SetLayer(11); }, {6, 2, 0}, {0, 2, -16}, 11, 10},
        {"layer from above", [&] { holder->SetLayerRecursively(12); }, {6, 2, 0}, {0, 2, -16}, 12, 12},
        {"new parent", [&] { post->transform().SetParent(&other->transform(), false); }, {3, 0, 20}, {0, 2, -16}, 12, 12},
        {"body back after leaving", [&] {
             // One move while the body is out of the world and one after its return; the later
             // must win. Local (2, 0, -4) under the scaled holder is (4, 2, -8), while the first
             // move alone would leave the crate at x = 2.
             body->SetEnabled(false);
             crate->transform().SetLocalPosition({1, 0, -4});
             body->SetEnabled(true);
             crate->transform().SetLocalPosition({2, 0, -4});
         }, {3, 0, 20}, {4, 2, -8}, 12, 12},
    };
    for (const Case& c : cases) {
        c.change();
        // One step carries the change over. Both objects are then checked, so the one that wasn't
        // changed must also still be in place.
        scene->Step(Frame);
        EXPECT_TRUE(found(c.post, c.postLayer, "Post")) << c.what;
        EXPECT_TRUE(found(c.crate, c.crateLayer, "Crate")) << c.what;
    }
    // Moved, then gone before any sync: nothing of it stays behind.
    post->transform().SetLocalPosition({0, 0, 0});
    // Destroyed with its move still waiting to be carried over. Local zero under its parent is (0,
    // 0, 20), where the next search looks for leftovers.
    scene->Destroy(post);
    scene->Step(Frame);
    EXPECT_FALSE(found({0, 0, 20}, 12, "Post"));
    EXPECT_TRUE(found({4, 2, -8}, 12, "Crate"));
}
