/*
 * Checks the animator parameters and layer weights that the character animation classes write. The
 * fixture loads one controller, and Make puts an Animator and the class under test on a new
 * object. Tests choose a weapon layer, call Aim and StopAim, and read the values back from the
 * animator. They step no frames of their own, so each Aim call smooths with the one frame time of
 * 0.02 set up at the start.
 */
#include "Battle/CharacterAnimation/CharacterAnimation.h"
#include "Battle/CharacterAnimation/CharacterAnimationBossShooter.h"
#include "Battle/CharacterAnimation/CharacterAnimationEnemy.h"
#include "Battle/CharacterAnimation/CharacterAnimationPlayer.h"

#include <cmath>

#include "engine/anim/AnimatorController.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

class CharacterAnimationTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        controller = AnimatorController::Load(std::string(GAME_DATA_DIR) + "/anim/character.json");
        ASSERT_TRUE(controller);
        Frames(1, 0.02f);  // the frame time the smoothing reads
    }
    // Connects the animator by hand, and takes the class as a parameter so that the player, enemy
    // and boss variants share the same setup.
    template <class T = CharacterAnimation>
    T* Make() {
        GameObject* go = scene->CreateGameObject("Model");
        auto* animator = go->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(controller);
        auto* a = go->AddComponent<T>();
        a->animator = animator;
        return a;
    }
    static Animator& A(CharacterAnimation* a) { return *a->animator.Get(); }
    std::shared_ptr<const AnimatorController> controller;
};

TEST_F(CharacterAnimationTest, BaseLayerNeverAimsAndStopAimOnlyDropsTheGunLayer) {
    CharacterAnimation* a = Make();
    // These values are planted so that a write would show: whatever still holds its odd number
    // afterwards was left alone. No weapon layer has been chosen yet, so Aim must not touch them.
    A(a).SetBool("Aim", true);
    A(a).SetFloat("AimAngle", 33.0f);
    A(a).SetLayerWeight(1, 0.7f);
    A(a).SetLayerWeight(3, 0.9f);
    a->Aim({0, 0, 1}, false);
    EXPECT_FLOAT_EQ(a->CurrentAimWeight(), 0.0f);
    EXPECT_FLOAT_EQ(A(a).GetLayerWeight(1), 0.7f);
    a->StopAim();
    EXPECT_FLOAT_EQ(A(a).GetLayerWeight(3), 0.0f);
    EXPECT_TRUE(A(a).GetBool("Aim"));
    EXPECT_FLOAT_EQ(A(a).GetFloat("AimAngle"), 33.0f);
    EXPECT_FLOAT_EQ(A(a).GetLayerWeight(1), 0.7f);
}

// The angle is measured from straight ahead, not from the horizon: the third direction also points
// backwards, so it counts as 120 degrees and is clamped to -90, where an elevation would give -60.
// A zero vector yields 0. The angle is not smoothed, since each case reads its final value after
// one call.
TEST_F(CharacterAnimationTest, AimAngleIsSignedByHeightAndClamped) {
    CharacterAnimation* a = Make();
    a->SetAnimatorController(WeaponLayerAnimation::Handgun);
    struct Case {
        const char* name;
        glm::vec3 direction;
        float angle;
    };
    float r = glm::radians(120.0f);
    for (Case c : {Case{"ahead", {0, 0, 5}, 0.0f}, Case{"above", {0, 2, 0}, 90.0f},
                   Case{"120 degrees below", {0, -std::sin(r), std::cos(r)}, -90.0f},
                   Case{"degenerate", {0, 0, 0}, 0.0f}}) {
        SCOPED_TRACE(c.name);
        a->Aim(c.direction, false);
        EXPECT_NEAR(A(a).GetFloat("AimAngle"), c.angle, 1e-3f);
    }
}

TEST_F(CharacterAnimationTest, AimBlendIsSmoothedAndResumesAfterStop) {
    CharacterAnimation* a = Make();
    a->SetAnimatorController(WeaponLayerAnimation::Rifle);
    // Each call closes 40 % of the gap to 1: 0.4, then 0.4 + 0.6 * 0.4 = 0.64, then 0.64 + 0.36 *
    // 0.4 = 0.784.
    for (float expected : {0.4f, 0.64f, 0.784f}) {
        a->Aim({0, 0, 1}, false);
        EXPECT_NEAR(A(a).GetLayerWeight(1), expected, 1e-5f);
        EXPECT_FLOAT_EQ(A(a).GetLayerWeight(2), 1.0f);
        EXPECT_FLOAT_EQ(A(a).GetLayerWeight(3), 0.0f);
        EXPECT_TRUE(A(a).GetBool("Aim"));
    }
    a->StopAim();
    EXPECT_FLOAT_EQ(A(a).GetLayerWeight(1), 0.0f) << "layer 1 drops at once";
    EXPECT_FLOAT_EQ(A(a).GetLayerWeight(3), 1.0f);
    EXPECT_FALSE(A(a).GetBool("Aim"));
    // The weight on the animator and the smoothed value are separate: StopAim zeroes the first but
    // moves the second just one step towards 0, to 0.4704. The next Aim continues from there and
    // reaches about 0.682.
    EXPECT_NEAR(a->CurrentAimWeight(), 0.784f * 0.6f, 1e-5f) << "the smoothed weight keeps falling";
    a->Aim({0, 0, 1}, false);
    EXPECT_NEAR(A(a).GetLayerWeight(1), 0.4704f + (1.0f - 0.4704f) * 0.4f, 1e-5f) << "resumes from the smoothed value";

    CharacterAnimation* enemy = Make<CharacterAnimationEnemy>();
    enemy->SetAnimatorController(WeaponLayerAnimation::Rifle);
    EXPECT_EQ(enemy->CurrentLayer(), WeaponLayerAnimation::Handgun) << "enemies always hold a handgun";
    enemy->Aim({0, 0, 1}, true);
    enemy->Aim({0, 0, 1}, true);
    // Two steps towards 0.2: 0.08, then 0.08 + 0.12 * 0.4 = 0.128. Layer 2 takes 0.2 at once,
    // without smoothing.
    EXPECT_NEAR(A(enemy).GetLayerWeight(1), 0.2f * 0.64f, 1e-5f) << "a reloading enemy approaches 0.2";
    EXPECT_FLOAT_EQ(A(enemy).GetLayerWeight(2), 0.2f);
    EXPECT_TRUE(A(enemy).GetBool("Reloading"));
}

TEST_F(CharacterAnimationTest, ControllersComeFromTheirOwners) {
    // A second load of the same file, so that pointer comparison can tell which controller was
    // assigned.
    auto other = AnimatorController::Load(std::string(GAME_DATA_DIR) + "/anim/character.json");
    auto player = Make<CharacterAnimationPlayer>();
    auto animators = std::make_shared<BattleAnimators>();
    // Only slot 3 holds the other controller, so finding it on the player shows that Rifle picked
    // exactly that slot.
    for (int i = 0; i < 6; ++i) animators->_animatorControllers.push_back(i == 3 ? other : controller);
    player->_animators = animators;
    player->SetAnimatorController(WeaponLayerAnimation::Rifle);
    EXPECT_EQ(A(player).RuntimeAnimatorController(), other);
    EXPECT_EQ(player->CurrentLayer(), WeaponLayerAnimation::Rifle);

    auto* boss = Make<CharacterAnimationBossShooter>();
    boss->_firstAnimatorController = controller;
    boss->_secondAnimatorController = other;
    boss->ChangeAnimatorSecond();
    EXPECT_EQ(A(boss).RuntimeAnimatorController(), other);
    boss->ChangeAnimatorFirst();
    EXPECT_EQ(A(boss).RuntimeAnimatorController(), controller);
    // The boss is on its first controller here; choosing a weapon layer must not swap it, unlike
    // for the player above.
    boss->SetAnimatorController(WeaponLayerAnimation::Melee);
    EXPECT_EQ(A(boss).RuntimeAnimatorController(), controller) << "an enemy keeps its controller";
    boss->DisableAnimator();
    EXPECT_FALSE(A(boss).Enabled());
}

}  // namespace
