/*
 * Checks the helpers that act on a whole skeleton at once, on its bodies, character joints and
 * colliders. A test builds loose bones or a full character rig, calls RefreshComponents to gather
 * the active parts, and then runs a bulk operation on that gathered list. Applying settings to an
 * empty list is an error, and a body destroyed after gathering is skipped. The collider helper is
 * used without a refresh. Layer collisions are global state, so they are loaded before and reset
 * after each test.
 */
#include "Battle/Enemy/ColliderOperations.h"
#include "Battle/Enemy/RagdollOperations.h"

#include "engine/anim/CharacterRig.h"
#include "engine/core/Errors.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/SphereCollider.h"
#include "support/SceneFixture.h"

#include <nlohmann/json.hpp>

#include <fstream>

using namespace engine;
using Drask::Global::System::ColliderOperations;
using Drask::Global::System::RagdollOperations;
using Drask::Global::System::RigidbodyArrayOperations;

namespace {

class RagdollOperationsTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        std::ifstream in(std::string(GAME_DATA_DIR) + "/physics_layers.json");
        ASSERT_TRUE(PhysicsLayers::LoadFromJson(nlohmann::json::parse(in)));
        ASSERT_TRUE(RigProfile::LoadAll(std::string(GAME_DATA_DIR) + "/rig.json"));
    }
    // The jitter fix turns off a layer's collision with itself for the whole process; the reset
    // keeps that from reaching other tests.
    void TearDown() override {
        SceneFixture::TearDown();
        PhysicsLayers::ResetDefaults();
    }

    // A skeleton of `bones` bodies under one root, the last one on an inactive child.
    GameObject* Skeleton(int bones, bool lastInactive) {
        // The bones are siblings without joints, at heights 1.0, 1.3, 1.6 and so on, so each one
        // falls by itself. With a radius of 0.1 they start clear of each other.
        GameObject* root = scene->CreateGameObject("Skeleton");
        for (int i = 0; i < bones; ++i) {
            GameObject* bone = scene->CreateGameObject("Bone", &root->transform());
            bone->transform().SetLocalPosition({0, 1.0f + i * 0.3f, 0});
            bone->AddComponent<Rigidbody>();
            bone->AddComponent<SphereCollider>()->SetRadius(0.1f);
            // Done after the components are added, so the inactive bone does have a body and a
            // collider that an operation could wrongly touch.
            if (lastInactive && i == bones - 1) bone->SetActive(false);
        }
        return root;
    }
};

}  // namespace

TEST_F(RagdollOperationsTest, MassIsSharedAndInactiveBonesAreSkipped) {
    GameObject* root = Skeleton(13, true);
    auto* ops = root->AddComponent<RigidbodyArrayOperations>();
    ops->RefreshComponents();
    // The thirteenth body is inactive and takes no share: 12 bodies at 5 each make up the default
    // total of 60. A multiplier of 2 then gives 10.
    ASSERT_EQ(ops->Rigidbodies().size(), 12u);
    ops->AffectMassWithMultiplier();
    for (auto& h : ops->Rigidbodies()) EXPECT_FLOAT_EQ(h->Mass(), 5.0f);
    ops->massMultiplier = 2.0f;
    ops->AffectMassWithMultiplier();
    EXPECT_FLOAT_EQ(ops->Rigidbodies()[0]->Mass(), 10.0f);

    // An empty list is harmless for the mass call, but ApplyAll throws and logs a hint to refresh.
    auto* empty = scene->CreateGameObject("Empty")->AddComponent<RigidbodyArrayOperations>();
    empty->AffectMassWithMultiplier();  // nothing to divide by: nothing happens
    EXPECT_THROW(empty->ApplyAll(), std::runtime_error);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Rigidbodies list is empty! Try to refresh components."));
}

TEST_F(RagdollOperationsTest, ApplyAllSetsEveryBodyInOrder) {
    GameObject* root = Skeleton(3, false);
    auto* ops = root->AddComponent<RigidbodyArrayOperations>();
    ops->RefreshComponents();
    // Frozen first, so that the unfreeze setting has something to clear.
    for (auto& h : ops->Rigidbodies()) h->SetConstraints(FreezeAll);
    ops->kinematic = true;
    ops->useGravity = false;
    ops->rigidbodyInterpolation = RigidbodyInterpolation::Interpolate;
    ops->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    ops->applyMassSettings = true;
    // Shared by three bodies, this gives each a mass of 3.
    ops->totalMass = 9.0f;
    ops->unfreezeAllRigidbodies = true;
    ops->ApplyAll();
    for (auto& h : ops->Rigidbodies()) {
        EXPECT_TRUE(h->IsKinematic());
        EXPECT_FALSE(h->UseGravity());
        EXPECT_EQ(h->Interpolation(), RigidbodyInterpolation::Interpolate);
        EXPECT_EQ(h->CollisionDetection(), CollisionDetectionMode::ContinuousDynamic);
        EXPECT_FLOAT_EQ(h->Mass(), 3.0f);
        EXPECT_EQ(h->Constraints(), RigidbodyConstraintsNone);
    }
}

TEST_F(RagdollOperationsTest, NegativeSolverCountsAreRefusedBeforeAnyChange) {
    GameObject* root = Skeleton(2, false);
    auto* ops = root->AddComponent<RigidbodyArrayOperations>();
    ops->RefreshComponents();
    // A valid count first, so the check at the end can show that the refused calls left it at 9.
    ops->SetSolverIterations(9);
    // Caught by hand because the test also reads which parameter the error names.
    try {
        ops->SetSolverIterations(-1);
        FAIL() << "no error";
    } catch (const ArgumentOutOfRange& e) {
        EXPECT_EQ(e.Parameter(), "count");
    }
    EXPECT_THROW(ops->SetVelocitySolverIterations(-3), ArgumentOutOfRange);
    for (auto& h : ops->Rigidbodies()) EXPECT_EQ(h->SolverIterations(), 9);
}

TEST_F(RagdollOperationsTest, AwakeRefreshesAndAppliesWhenAsked) {
    GameObject* root = Skeleton(4, false);
    // With the object inactive, the component does not wake when it is added. The flags are set
    // first and the activation then runs the wake-up that reads them.
    root->SetActive(false);
    auto* ops = root->AddComponent<RagdollOperations>();
    ops->refreshOnAwake = true;
    ops->applyOnAwake = true;
    ops->kinematic = true;
    ops->useGravity = false;
    root->SetActive(true);
    ASSERT_EQ(ops->Rigidbodies().size(), 4u);
    for (auto& h : ops->Rigidbodies()) EXPECT_TRUE(h->IsKinematic());
    float y = ops->Rigidbodies()[0]->transform().Position().y;
    // For 0.4 s kinematic bodies without gravity must not move at all.
    Frames(20, 0.02f);
    EXPECT_FLOAT_EQ(ops->Rigidbodies()[0]->transform().Position().y, y);  // held while alive

    ops->EnableRagdoll();
    for (auto& h : ops->Rigidbodies()) {
        EXPECT_FALSE(h->IsKinematic());
        EXPECT_TRUE(h->UseGravity());
    }
    Frames(20, 0.02f);
    // Free fall covers about 0.78 units in 0.4 s at 9.81, so a drop of 0.5 leaves some margin.
    EXPECT_LT(ops->Rigidbodies()[0]->transform().Position().y, y - 0.5f);
    ops->DisableRagdoll();
    EXPECT_TRUE(ops->Rigidbodies()[0]->IsKinematic());
}

TEST_F(RagdollOperationsTest, RigRagdollJointsAndJitterFix) {
    GameObject* character = scene->CreateGameObject("Character");
    auto* rig = character->AddComponent<CharacterRig>();
    ASSERT_TRUE(rig->Build("player"));
    rig->BuildRagdoll();
    auto* ops = character->AddComponent<RagdollOperations>();
    ops->RefreshComponents();
    // Six bodies and five joints: each body but one hangs on another by a joint.
    ASSERT_EQ(ops->Rigidbodies().size(), 6u);
    ASSERT_EQ(ops->CharacterJoints().size(), 5u);
    // Projection off and a distance of 0.5 are set on purpose, so the fix has to bring back the
    // defaults to pass.
    ops->DisableProjection();
    ops->SetProjectionDistance(0.5f);
    for (auto& j : ops->CharacterJoints()) {
        EXPECT_FALSE(j->EnableProjection());
        EXPECT_FLOAT_EQ(j->ProjectionDistance(), 0.5f);
    }
    int ragdoll = PhysicsLayers::NameToLayer("Ragdoll");
    // Without this the later check that the fix turned the collision off would prove nothing.
    ASSERT_TRUE(PhysicsLayers::CanCollide(ragdoll, ragdoll));
    ops->TryFixJitterAndArtifacts();
    for (auto& j : ops->CharacterJoints()) {
        EXPECT_TRUE(j->EnableProjection());
        EXPECT_TRUE(j->enablePreprocessing);
        EXPECT_FLOAT_EQ(j->ProjectionDistance(), RagdollOperations::DefaultProjectionDistance);
        EXPECT_FLOAT_EQ(j->ProjectionAngle(), RagdollOperations::DefaultProjectionAngle);
    }
    EXPECT_FALSE(PhysicsLayers::CanCollide(ragdoll, ragdoll));

    // With no layer named, only the joints change.
    PhysicsLayers::SetCollision(ragdoll, ragdoll, true);
    ops->ragdollLayer.clear();
    ops->DisableProjection();
    ops->TryFixJitterAndArtifacts();
    EXPECT_TRUE(PhysicsLayers::CanCollide(ragdoll, ragdoll));
    EXPECT_TRUE(ops->CharacterJoints()[0]->EnableProjection());

    // Death: bones fall with a push; the joints hold.
    GameObject* floor = scene->CreateGameObject("Floor");
    // The box is 1 high and centred at -0.5, so its top lies at height 0.
    floor->SetLayer(12);
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    ops->EnableRagdoll();
    // The blast sits at z = -1, behind the character, so it pushes towards +z. Three seconds later
    // the body has to lie on that side.
    ops->AddExplosionForce(30.0f, {0, 0.5f, -1}, 5.0f, 1.0f, ForceMode::Impulse);
    Frames(150, 0.02f);
    EXPECT_GT(rig->PartTransform(RigPartId::Body)->Position().z, 0.2f);  // thrown away from the blast
    for (auto& j : ops->CharacterJoints()) {
        glm::vec3 a, b;
        // Gives the joint's anchor as seen from each of its two bodies; a gap between them means
        // the joint was pulled apart.
        ASSERT_TRUE(j->WorldAnchors(a, b));
        EXPECT_LT(glm::distance(a, b), 0.1f);
    }
}

TEST_F(RagdollOperationsTest, ColliderOperationsCoverActiveDescendants) {
    GameObject* root = Skeleton(3, true);
    auto* ops = root->AddComponent<ColliderOperations>();
    ops->DisableColliders();
    int enabled = 0;
    // Passing true also visits inactive bones, so of three colliders just the inactive one should
    // still count as enabled.
    for (auto* c : root->GetComponentsInChildren<Collider>(true)) enabled += c->Enabled();
    EXPECT_EQ(enabled, 1);  // the inactive bone's collider is left alone
    ops->EnableColliders();
    for (auto* c : root->GetComponentsInChildren<Collider>(false)) EXPECT_TRUE(c->IsInWorld());
    // Only the two active colliders go, and without a frame in between; the inactive one is still
    // found by the wider search.
    ops->DestroyColliders();
    EXPECT_EQ(root->GetComponentsInChildren<Collider>(false).size(), 0u);
    EXPECT_EQ(root->GetComponentsInChildren<Collider>(true).size(), 1u);
}

// The force scaled by its size reaches every active body, in the mode asked; a body destroyed
// since the refresh is skipped.
TEST_F(RagdollOperationsTest, AddForceScalesTheDirectionForEveryActiveBody) {
    GameObject* root = Skeleton(4, true);
    auto* ops = root->AddComponent<RigidbodyArrayOperations>();
    ops->RefreshComponents();
    ASSERT_EQ(ops->Rigidbodies().size(), 3u);
    // Different masses tell the modes apart: an impulse is divided by the mass, a velocity change
    // is not.
    ops->Rigidbodies()[0]->SetMass(2.0f);
    ops->Rigidbodies()[1]->SetMass(4.0f);
    // Destroyed after the refresh, so the list still has an entry for it when the force is
    // applied.
    scene->Destroy(&ops->Rigidbodies()[2]->gameObject());
    ops->AddForce({0.0f, 0.0f, 1.0f}, 8.0f, ForceMode::Impulse);
    EXPECT_NEAR(ops->Rigidbodies()[0]->Velocity().z, 4.0f, 1e-4f);  // 8 / 2
    EXPECT_NEAR(ops->Rigidbodies()[1]->Velocity().z, 2.0f, 1e-4f);  // 8 / 4
    ops->AddForce({1.0f, 0.0f, 0.0f}, 3.0f, ForceMode::VelocityChange);
    EXPECT_NEAR(ops->Rigidbodies()[0]->Velocity().x, 3.0f, 1e-4f);  // mass does not matter
    EXPECT_NEAR(ops->Rigidbodies()[1]->Velocity().x, 3.0f, 1e-4f);
    // The fourth bone, the inactive one. No frame has run since the destruction, so the child
    // indices are still those of Skeleton.
    auto* inactive = root->transform().GetChild(3)->gameObject().GetComponent<Rigidbody>();
    EXPECT_EQ(inactive->Velocity(), glm::vec3(0.0f));
}
