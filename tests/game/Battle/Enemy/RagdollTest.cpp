/*
 * Checks how a character goes limp when it dies, from the push of the killing shot to the corpse
 * lying still. A fake bullet supplies position, direction and a force range, a fake animation
 * takes the call that stops the animator, and Ragdoll::Activate hands the bones to physics. One
 * fixture measures the push one frame after the kill; the other poses animated characters, kills
 * them and waits for them to settle. Random draws are scripted where the push matters, so its
 * strength and spread are known.
 */
#include "Battle/Enemy/Ragdoll.h"

#include <deque>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/CharacterRig.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "support/SceneFixture.h"

using namespace engine;
using Drask::Global::System::RagdollOperations;

namespace {

// By default it flies along +z with a force between 100 and 200. The fields are open, so a test
// can move it, turn it into an explosion or swap in a weaker force.
struct FakeBullet : IBullet {
    glm::vec3 position{0.0f}, direction{0.0f, 0.0f, 1.0f};
    bool explosion = false;
    std::shared_ptr<BulletExplosionForce> force = std::make_shared<BulletExplosionForce>(100.0f, 200.0f, 5.0f, 0.0f);
    void Initialize(BulletFactory*, ItemType) override {}
    void SelfDestroy() override {}
    glm::vec3 Position() const override { return position; }
    glm::vec3 Direction() const override { return direction; }
    bool IsExplosion() const override { return explosion; }
    std::shared_ptr<BulletExplosionForce> ExplosionForce() const override { return force; }
    ItemType PlayerWeaponType() const override { return ItemType::Head; }
};

// Both fixtures build rigs with the game's own layers and profiles.
void LoadLayersAndRigs() {
    // A failed ASSERT leaves just this function, so the fixtures wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop their own set-up as well.
    std::ifstream in(std::string(GAME_DATA_DIR) + "/physics_layers.json");
    ASSERT_TRUE(PhysicsLayers::LoadFromJson(nlohmann::json::parse(in)));
    ASSERT_TRUE(RigProfile::LoadAll(std::string(GAME_DATA_DIR) + "/rig.json"));
}

// Counts the calls, and switches off a real animator when it was given one. Without that the
// animator could go on posing the bones that physics should move.
struct FakeAnimation : ICharacterAnimation {
    int disabled = 0;
    Animator* animator = nullptr;
    void DisableAnimator() override {
        ++disabled;
        if (animator) animator->SetEnabled(false);
    }
};

// The capsule and the Ragdoll sit on the root, the rig and its bodies on a child model, with no
// animator involved.
class RagdollTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadLayersAndRigs());
        GameObject* root = scene->CreateGameObject("Enemy");
        capsule = root->AddComponent<CapsuleCollider>();
        GameObject* model = scene->CreateGameObject("Model", &root->transform());
        rig = model->AddComponent<CharacterRig>();
        rig->Build("enemy");
        rig->BuildRagdoll();
        ops = model->AddComponent<RagdollOperations>();
        // Comes after BuildRagdoll, because the refresh can only gather bodies that already exist.
        ops->RefreshComponents();
        ragdoll = root->AddComponent<Ragdoll>();
        ragdoll->_ragdollOperations = ops;
        ragdoll->_capsuleCollider = capsule;
        Frames(1, 0.02f);
    }
    // Also called by the tests themselves between cases, so it has to leave everything ready for
    // another SetUp.
    void TearDown() override {
        Random::ClearScript();
        SceneFixture::TearDown();
        PhysicsLayers::ResetDefaults();
    }
    Rigidbody* Torso() const { return rig->PartTransform(RigPartId::Body)->gameObject().GetComponent<Rigidbody>(); }

    CapsuleCollider* capsule = nullptr;
    CharacterRig* rig = nullptr;
    RagdollOperations* ops = nullptr;
    Ragdoll* ragdoll = nullptr;
};

TEST_F(RagdollTest, KillsThrowTheBodyByTheBulletWithinItsForce) {
    struct Case {
        const char* name;
        bool explosion;
        float strength;  // scripted fraction of the force range
    };
    // The scripted fraction picks the ends of the range: 0 gives a force of 100 and 1 gives 200.
    for (Case c : {Case{"bullet at the least force", false, 0.0f}, Case{"bullet at the most force", false, 1.0f},
                   Case{"explosion", true, 1.0f}}) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so each case tears that down first and builds
        // anew. The last case leaves a live scene for the framework's own TearDown.
        TearDown();
        SetUp();
        FakeBullet bullet;
        bullet.explosion = c.explosion;
        glm::vec3 torso = rig->PartTransform(RigPartId::Body)->Position();
        bullet.position = torso + glm::vec3(-1.0f, 0.0f, 0.0f);  // the blast comes from the left
        FakeAnimation animation;
        // The strength, then the three draws of the deviation (the centre of the unit sphere).
        Random::ScriptFloats({c.strength, 0.5f, 0.5f, 0.5f});
        ragdoll->Activate(&animation, &bullet);
        EXPECT_EQ(animation.disabled, 1);
        // The living character's capsule must be off, and the bones free and under gravity, as
        // soon as Activate returns.
        EXPECT_FALSE(capsule->Enabled());
        EXPECT_FALSE(Torso()->IsKinematic());
        EXPECT_TRUE(Torso()->UseGravity());
        Frames(1, 0.02f);
        // Every bone gets the impulse; the joints only move momentum between them.
        glm::vec3 momentum(0.0f);
        for (auto& h : ops->Rigidbodies()) momentum += h->Mass() * h->Velocity();
        // Each body gets the full impulse, so the sum grows with their number: at a strength of 1
        // it is 200 times the body count.
        float expected = float(ops->Rigidbodies().size()) * (100.0f + c.strength * 100.0f);
        if (c.explosion) {
            // A blast pushes each bone away from its own point, so just a part of the push lies
            // along x. A tenth of the sum is enough to show the direction.
            EXPECT_GT(momentum.x, 0.1f * expected) << "thrown away from the point";
        } else {
            // The centred deviation draws leave the bullet's line unbent, so nearly all momentum
            // is along z and almost none along x.
            EXPECT_NEAR(momentum.z, expected, 0.02f * expected) << "pushed along the bullet with the drawn strength";
            EXPECT_NEAR(momentum.x, 0.0f, 0.02f * expected);
        }
    }
}

TEST_F(RagdollTest, WithoutABulletTheBodyOnlyGoesLimp) {
    FakeAnimation animation;
    // With no bullet there is no force to read, yet the bones are still released.
    ragdoll->Activate(&animation, nullptr);
    EXPECT_FALSE(Torso()->IsKinematic());
    Frames(1, 0.02f);
    glm::vec3 v = Torso()->Velocity();
    // Only the sideways speeds are checked, since gravity already pulls the body down.
    EXPECT_NEAR(v.x, 0.0f, 0.05f);
    EXPECT_NEAR(v.z, 0.0f, 0.05f);
}

// A character as the templates make it, posed by the game's animator, for the pose it dies in.
struct Character {
    // These three point to components the scene owns; the animation below is held by the struct
    // itself, and its address is handed to Activate.
    Ragdoll* ragdoll = nullptr;
    CharacterRig* rig = nullptr;
    RagdollOperations* ops = nullptr;
    FakeAnimation animation;
};

// One row of the death table: which rig, what it was doing when killed and what pushed it.
struct DeathPose {
    const char* name;
    const char* profile;
    bool run;
    float aimWeight;
    float aimAngle;
    bool melee;     // killed at the top of a strike, blade raised overhead
    int push;       // 0 none, 1 a bullet along +z, 2 an explosion beside it
    bool second;    // a second corpse dies half overlapping the first
};

// Adds a floor and the game's animator controller, so characters die out of real poses and have
// something to land on.
class RagdollRestTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadLayersAndRigs());
        controller = AnimatorController::Load(std::string(GAME_DATA_DIR) + "/anim/character.json");
        ASSERT_TRUE(controller);
        GameObject* floor = scene->CreateGameObject("Floor");
        floor->SetLayer(PhysicsLayers::NameToLayer("Obstacle"));
        // Half the box's height below zero, which puts the floor's surface at height 0. The
        // sinking check relies on this.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    }
    void TearDown() override {
        Random::ClearScript();
        // The records hold plain pointers into the scene, so they are dropped before it is.
        characters.clear();
        SceneFixture::TearDown();
        PhysicsLayers::ResetDefaults();
    }

    // The animator is given to the rig before the bodies are built, and the bodies exist before
    // they are gathered. The animation parameters are only set here; the caller must run frames
    // for the pose to take effect.
    Character& Make(const DeathPose& pose, glm::vec3 at) {
        auto c = std::make_unique<Character>();
        GameObject* root = scene->CreateGameObject("Enemy");
        root->transform().SetPosition(at);
        auto* capsule = root->AddComponent<CapsuleCollider>();
        GameObject* rotator = scene->CreateGameObject("Rotator", &root->transform());
        auto* animator = rotator->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(controller);
        c->rig = rotator->AddComponent<CharacterRig>();
        EXPECT_TRUE(c->rig->Build(pose.profile));
        c->rig->SetAnimator(animator);
        c->rig->BuildRagdoll();
        c->ops = rotator->AddComponent<RagdollOperations>();
        c->ops->RefreshComponents();
        c->ragdoll = root->AddComponent<Ragdoll>();
        c->ragdoll->_ragdollOperations = c->ops;
        c->ragdoll->_capsuleCollider = capsule;
        // Here the fake gets the real animator, so activating the ragdoll does stop the posing.
        c->animation.animator = animator;
        animator->SetBool("Run", pose.run);
        animator->SetLayerWeight(1, pose.aimWeight);
        animator->SetFloat("AimAngle", pose.aimAngle);
        characters.push_back(std::move(c));
        return *characters.back();
    }

    std::shared_ptr<const AnimatorController> controller;
    // Held by unique_ptr so that a character keeps its address when the vector grows. The test
    // keeps pointers to the first one while it makes a second.
    std::vector<std::unique_ptr<Character>> characters;
};

// Corpses fall limp and come to rest in every pose the game kills them in: each body of the
// ragdoll asleep a few seconds after the death, each limb within its joint's limits of the rig's
// standing pose, nothing thrown off or sunk into the floor.
TEST_F(RagdollRestTest, CorpsesComeToRestWithinTheirLimitsInEveryDeathPose) {
    // Covers each way of dying at least once: standing, running, aiming level, up and down,
    // striking, shot, blown up and overlapping another corpse, on light and heavy rigs.
    const DeathPose poses[] = {
        {"idle", "enemy", false, 0.0f, 0.0f, false, 0, false},
        {"running", "enemy", true, 0.0f, 0.0f, false, 0, false},
        {"aiming level", "enemy", false, 1.0f, 0.0f, false, 0, false},
        {"aiming up while running", "enemy", true, 1.0f, 25.0f, false, 0, false},
        {"aiming down", "enemy", false, 1.0f, -30.0f, false, 0, false},
        {"aiming, shot", "enemy", false, 1.0f, 0.0f, false, 1, false},
        {"aiming, blown up", "enemy", false, 1.0f, 0.0f, false, 2, false},
        {"aiming, two corpses overlapping", "enemy", false, 1.0f, 0.0f, false, 1, true},
        {"striking", "brawler", false, 0.0f, 0.0f, true, 0, false},
        {"heavy, aiming", "fat", false, 1.0f, 0.0f, false, 0, false},
        {"boss, aiming", "boss", false, 1.0f, 10.0f, false, 1, false},
        {"boss, striking", "bossMelee", false, 0.0f, 0.0f, true, 0, false},
    };
    constexpr float Seconds = 6.0f;
    for (const DeathPose& pose : poses) {
        SCOPED_TRACE(pose.name);
        TearDown();
        SetUp();
        std::vector<Character*> dying{&Make(pose, {0, 0, 0})};
        // About 0.58 units from the first, close enough for the two bodies to overlap as they
        // fall.
        if (pose.second) dying.push_back(&Make(pose, {0.3f, 0, 0.5f}));
        // Gives the animator 0.6 s to reach the pose. A strike needs 12 more frames after its
        // trigger, or the blade would not be raised yet.
        Frames(30, 0.02f);
        if (pose.melee) {
            for (Character* c : dying) c->animation.animator->SetTrigger("Melee");
            Frames(12, 0.02f);
        }
        FakeBullet bullet;
        // Far weaker than the fake's default, as corpses must stay near. With the first strength
        // of 0.5 the force is 3, with the second's 0.2 it is 2.4.
        bullet.force = std::make_shared<BulletExplosionForce>(2.0f, 4.0f, 5.0f, 1.0f);
        bullet.explosion = pose.push == 2;
        bullet.position = glm::vec3(-1.0f, 0.5f, 0.0f);
        std::vector<float> standing;
        // Taken before the kill, as the measure for the fall: the torso has to end below half this
        // height.
        for (Character* c : dying) standing.push_back(c->rig->PartTransform(RigPartId::Body)->Position().y);
        // The strength, then the deviation from the bullet's line (explosions draw the strength only).
        const std::deque<float> draws[] = {{0.5f, 0.8f, 0.6f, 0.3f}, {0.2f, 0.3f, 0.5f, 0.7f}};
        for (size_t i = 0; i < dying.size(); ++i) {
            // Scripted and cleared for each corpse, so draws left over by an explosion, or by a
            // death without a push, do not shift the next corpse's values.
            Random::ScriptFloats(draws[i]);
            dying[i]->ragdoll->Activate(&dying[i]->animation, pose.push ? &bullet : nullptr);
            Random::ClearScript();
        }
        // Six seconds at 0.02 s a frame, so 300 frames for the corpse to come to rest.
        Frames(int(Seconds / 0.02f), 0.02f);
        for (size_t i = 0; i < dying.size(); ++i) {
            Character* c = dying[i];
            Transform* torso = c->rig->PartTransform(RigPartId::Body);
            EXPECT_LT(torso->Position().y, 0.5f * standing[i]) << "fell";
            for (auto& h : c->ops->Rigidbodies()) {
                Rigidbody* b = h.Get();
                const std::string& part = b->gameObject().Name();
                EXPECT_TRUE(b->IsSleeping()) << part << " still moving at " << glm::length(b->AngularVelocity())
                                             << " rad/s after " << Seconds << " s";
                // The floor's surface is at 0; the 0.05 allows for slight sinking at the contact.
                EXPECT_GT(b->transform().Position().y, -0.05f) << part << " sank into the floor";
                // Height is left out: this is the distance along the floor from the origin, where
                // the first corpse stood.
                EXPECT_LT(glm::length(glm::vec2(b->transform().Position().x, b->transform().Position().z)), 4.0f)
                    << part << " thrown off";
            }
            for (auto& h : c->ops->CharacterJoints()) {
                CharacterJoint* j = h.Get();
                // The swing is the angle between the joint's axis as turned by the limb and by the
                // torso, which is 0 in the standing pose. The cosine is clamped because rounding
                // can take it just past 1, where acos gives NaN.
                Transform& limb = j->transform();
                // The rig stands with every limb unturned on the torso.
                float swing = glm::degrees(std::acos(std::clamp(
                    glm::dot(limb.TransformDirection(j->axis), torso->TransformDirection(j->axis)), -1.0f, 1.0f)));
                // Compared with the wider of the two swing limits plus 8 degrees of slack: limits
                // of 30 and 50 would allow anything under 58.
                EXPECT_LT(swing, std::max(j->swing1Limit, j->swing2Limit) + 8.0f) << limb.gameObject().Name();
                glm::vec3 a, b;
                ASSERT_TRUE(j->WorldAnchors(a, b));
                EXPECT_LT(glm::distance(a, b), 0.05f) << limb.gameObject().Name() << " came off";
            }
        }
    }
}

}  // namespace
