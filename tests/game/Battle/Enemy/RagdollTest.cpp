#include "Battle/Enemy/Ragdoll.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/anim/CharacterRig.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "support/SceneFixture.h"

using namespace engine;
using Drask::Global::System::RagdollOperations;

namespace {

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

struct FakeAnimation : ICharacterAnimation {
    int disabled = 0;
    void DisableAnimator() override { ++disabled; }
};

class RagdollTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        std::ifstream in(std::string(GAME_DATA_DIR) + "/physics_layers.json");
        ASSERT_TRUE(PhysicsLayers::LoadFromJson(nlohmann::json::parse(in)));
        ASSERT_TRUE(RigProfile::LoadAll(std::string(GAME_DATA_DIR) + "/rig.json"));
        GameObject* root = scene->CreateGameObject("Enemy");
        capsule = root->AddComponent<CapsuleCollider>();
        GameObject* model = scene->CreateGameObject("Model", &root->transform());
        rig = model->AddComponent<CharacterRig>();
        rig->Build("enemy");
        rig->BuildRagdoll();
        ops = model->AddComponent<RagdollOperations>();
        ops->RefreshComponents();
        ragdoll = root->AddComponent<Ragdoll>();
        ragdoll->_ragdollOperations = ops;
        ragdoll->_capsuleCollider = capsule;
        Frames(1, 0.02f);
    }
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
    for (Case c : {Case{"bullet at the least force", false, 0.0f}, Case{"bullet at the most force", false, 1.0f},
                   Case{"explosion", true, 1.0f}}) {
        SCOPED_TRACE(c.name);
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
        EXPECT_FALSE(capsule->Enabled());
        EXPECT_FALSE(Torso()->IsKinematic());
        EXPECT_TRUE(Torso()->UseGravity());
        Frames(1, 0.02f);
        // Every bone gets the impulse; the joints only move momentum between them.
        glm::vec3 momentum(0.0f);
        for (auto& h : ops->Rigidbodies()) momentum += h->Mass() * h->Velocity();
        float expected = float(ops->Rigidbodies().size()) * (100.0f + c.strength * 100.0f);
        if (c.explosion) {
            EXPECT_GT(momentum.x, 0.1f * expected) << "thrown away from the point";
        } else {
            EXPECT_NEAR(momentum.z, expected, 0.02f * expected) << "pushed along the bullet with the drawn strength";
            EXPECT_NEAR(momentum.x, 0.0f, 0.02f * expected);
        }
    }
}

TEST_F(RagdollTest, WithoutABulletTheBodyOnlyGoesLimp) {
    FakeAnimation animation;
    ragdoll->Activate(&animation, nullptr);
    EXPECT_FALSE(Torso()->IsKinematic());
    Frames(1, 0.02f);
    glm::vec3 v = Torso()->Velocity();
    EXPECT_NEAR(v.x, 0.0f, 0.05f);
    EXPECT_NEAR(v.z, 0.0f, 0.05f);
}

}  // namespace
