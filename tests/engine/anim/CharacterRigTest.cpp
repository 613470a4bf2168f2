/*
 * Tests the character rig built from profile data: its parts, the poses the animator gives them,
 * and the ragdoll that takes over at death. Each test makes a character with an Animator and a
 * CharacterRig on one object, sets animator parameters, runs frames and measures the part
 * transforms. The fixture loads rig profiles, physics layers and the controller first, because
 * building the rig and its ragdoll looks them up.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/CharacterRig.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "support/SceneFixture.h"

#include <nlohmann/json.hpp>

#include <fstream>

using namespace engine;

namespace {

// The base SetUp comes first since it provides the scene that the tests build in.
class CharacterRigTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ASSERT_TRUE(RigProfile::LoadAll(std::string(GAME_DATA_DIR) + "/rig.json"));
        std::ifstream in(std::string(GAME_DATA_DIR) + "/physics_layers.json");
        ASSERT_TRUE(PhysicsLayers::LoadFromJson(nlohmann::json::parse(in)));
        controller = AnimatorController::Load(std::string(GAME_DATA_DIR) + "/anim/character.json");
        ASSERT_TRUE(controller);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        // The layer table is shared by the whole process, so the defaults go back for later tests,
        // after the scene that used it is gone.
        PhysicsLayers::ResetDefaults();
    }

    // Also stores the animator in the fixture, so a second call would make the tests drive the
    // newer character.
    CharacterRig* MakeCharacter(const char* profile = "enemy") {
        GameObject* go = scene->CreateGameObject("Character");
        animator = go->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(controller);
        auto* rig = go->AddComponent<CharacterRig>();
        EXPECT_TRUE(rig->Build(profile));
        return rig;
    }

    // The arm extends along its own negative Y axis. Turning that axis to world space gives a unit
    // vector to compare with the aim angle.
    glm::vec3 ArmDirection(CharacterRig* rig) {
        return rig->PartTransform(RigPartId::ArmRight)->TransformDirection(glm::vec3(0, -1, 0));
    }

    std::shared_ptr<const AnimatorController> controller;
    Animator* animator = nullptr;
};

}  // namespace

TEST_F(CharacterRigTest, BuildsPartsFromProfileData) {
    CharacterRig* rig = MakeCharacter("boss");
    const RigProfile* boss = RigProfile::Find("boss");
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(rig->Parts().size(), size_t(RigPartId::Count));
    const RigPart& body = rig->Parts()[0];
    EXPECT_EQ(body.id, RigPartId::Body);
    EXPECT_EQ(body.shape, RigShape::Box);
    // Profile sizes are unscaled; the rig multiplies them by the profile's scale when it builds.
    EXPECT_FLOAT_EQ(body.size.x, boss->body.size.x * boss->scale);
    EXPECT_EQ(body.color, boss->body.color);
    ASSERT_NE(rig->WeaponSocket(), nullptr);
    // The socket hangs under the right arm, so a held weapon follows aim and recoil.
    EXPECT_TRUE(rig->WeaponSocket()->IsChildOf(*rig->PartTransform(RigPartId::ArmRight)));
    EXPECT_FALSE(rig->Build("nobody"));
}

TEST_F(CharacterRigTest, RunSwingsLegsAndAimFollowsTheAngle) {
    CharacterRig* rig = MakeCharacter();
    animator->SetBool("Run", true);
    // 0.2 s lets the fade into Run finish, so the next two samples differ by the leg swing itself.
    Frames(10, 0.02f);
    glm::quat a = rig->PartTransform(RigPartId::LegLeft)->LocalRotation();
    Frames(7, 0.02f);
    glm::quat b = rig->PartTransform(RigPartId::LegLeft)->LocalRotation();
    // The absolute value is needed because q and -q are the same rotation. A dot product below
    // 0.9999 means a turn of more than about 1.6 degrees.
    EXPECT_LT(std::abs(glm::dot(a, b)), 0.9999f);

    animator->SetBool("Run", false);
    // At the default weight of 0 the aim layer wouldn't show in the pose.
    animator->SetLayerWeight(1, 1.0f);
    for (float angle : {-45.0f, 0.0f, 45.0f}) {
        animator->SetFloat("AimAngle", angle);
        Frames(15, 0.02f);
        glm::vec3 dir = ArmDirection(rig);
        // At 45 degrees y and z are both about 0.707; at -45 degrees y turns negative and z stays
        // the same.
        EXPECT_NEAR(dir.y, std::sin(glm::radians(angle)), 0.02f) << angle;
        EXPECT_NEAR(dir.z, std::cos(glm::radians(angle)), 0.02f) << angle;
    }
}

TEST_F(CharacterRigTest, ShotKicksAndDeathLowersTheBody) {
    CharacterRig* rig = MakeCharacter();
    animator->SetLayerWeight(1, 1.0f);
    animator->SetLayerWeight(2, 1.0f);
    Frames(2, 0.02f);
    // Taken before the shot as the level that the recoil must leave and return to.
    float steady = ArmDirection(rig).y;
    animator->SetTrigger("Shoot");
    Frames(1, 0.02f);
    // One frame is enough, as the shot starts without a fade.
    EXPECT_GT(ArmDirection(rig).y, steady + 0.1f);
    // 0.4 s outlasts the shot, so the arm has to be back at its steady direction.
    Frames(20, 0.02f);
    EXPECT_NEAR(ArmDirection(rig).y, steady, 0.01f);

    float standing = rig->PartTransform(RigPartId::Body)->Position().y;
    animator->SetTrigger("Die");
    Frames(60, 0.02f);
    EXPECT_LT(rig->PartTransform(RigPartId::Body)->Position().y, standing * 0.5f);
}

TEST_F(CharacterRigTest, RagdollFollowsPoseThenFallsAndItsJointsHold) {
    GameObject* floor = scene->CreateGameObject("Floor");
    floor->SetLayer(12);
    // The box is 1 high and centred at -0.5, which puts the floor's surface at y = 0.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});

    CharacterRig* rig = MakeCharacter();
    rig->transform().SetPosition({0, 0.5f, 0});
    rig->BuildRagdoll();
    ASSERT_TRUE(rig->HasRagdoll());
    int ragdoll = PhysicsLayers::NameToLayer("Ragdoll");
    auto bodies = rig->gameObject().GetComponentsInChildren<Rigidbody>();
    auto joints = rig->gameObject().GetComponentsInChildren<CharacterJoint>();
    ASSERT_EQ(bodies.size(), 6u);
    // One joint fewer than bodies: five parts each hang on another, and one is the root.
    ASSERT_EQ(joints.size(), 5u);
    for (auto* b : bodies) {
        EXPECT_TRUE(b->IsKinematic());
        EXPECT_EQ(b->gameObject().Layer(), ragdoll);
    }
    // Alive: the bodies go where the pose puts them.
    animator->SetBool("Run", true);
    Frames(15, 0.02f);
    // Brings the physics bodies up to date with the transforms the pose has just written, before
    // the two are compared.
    Physics::SyncTransforms();
    for (auto* b : bodies) EXPECT_LT(glm::distance(b->Position(), b->transform().Position()), 1e-4f);
    EXPECT_FALSE(rig->IsRagdollActive());

    // Death: released bodies fall; the pose is theirs now.
    animator->SetEnabled(false);
    for (auto* b : bodies) {
        // This has to come before the impulse, because a kinematic body doesn't respond to forces.
        b->SetIsKinematic(false);
        b->SetUseGravity(true);
        b->AddForce({0, 0, 2}, ForceMode::Impulse);
    }
    EXPECT_TRUE(rig->IsRagdollActive());
    // Three seconds give the bodies time to fall and come to rest.
    Frames(150, 0.02f);
    Transform* body = rig->PartTransform(RigPartId::Body);
    EXPECT_LT(body->Position().y, 0.6f);
    // The lower bound catches a body that sinks through the floor, which the upper bound alone
    // would accept.
    EXPECT_GT(body->Position().y, -0.1f);
    for (auto* j : joints) {
        glm::vec3 a, b;
        ASSERT_TRUE(j->WorldAnchors(a, b));
        // The two anchors are the same joint point seen from either body, so the gap between them
        // shows how far the joint was pulled apart.
        EXPECT_LT(glm::distance(a, b), 0.1f) << j->gameObject().Name();
    }
    for (auto* b : bodies) EXPECT_GT(b->transform().Position().y, -0.3f) << b->gameObject().Name();
}
