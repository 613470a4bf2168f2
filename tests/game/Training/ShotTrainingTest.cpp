// The release-to-shoot hint on its real template, stepped by hand; and in the first battle.
#include "Training/ShotTraining.h"

#include <vector>

#include "GameManager.h"
#include "Training/ShotTrainingTemplate.h"
#include "Training/Training.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/GameFixture.h"
#include "support/UiFixture.h"

using namespace engine;

namespace {
// Fifty frames make one second, so whole seconds fall on frame boundaries; the timing tolerances
// below are given in this unit.
constexpr float Step = 0.02f;

// Puts the hint alone on a test canvas. Registration comes before Instantiate, which looks the
// template up by name, and both pointers are asserted so that the tests can use them unchecked.
class ShotTrainingTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RegisterShotTrainingTemplate(GAME_DATA_DIR);
        hint = scene->Instantiate("Popup/ReleaseToShotTraining", &canvas->transform());
        ASSERT_NE(hint, nullptr);
        training = hint->GetComponent<ShotTraining>();
        ASSERT_NE(training, nullptr);
        // The handle turns false once the object is destroyed, while the raw pointers to the hint
        // and its component would simply dangle.
        handle = hint;
    }
    // The path must exist under the hint, since the result of Find is used without a check.
    ui::RectTransform* Rect(const char* path) const {
        return hint->transform().Find(path)->gameObject().GetComponent<ui::RectTransform>();
    }
    GameObject* hint = nullptr;
    ShotTraining* training = nullptr;
    Handle<GameObject> handle;
};
}  // namespace

// Advances one frame at a time and samples the pose in chosen time windows until the hint is gone.
// The starting positions are read before the first frame, so that later values can be compared
// with the template's own layout.
TEST_F(ShotTrainingTest, FiveShotsASecondApartThenTheHintRemovesItself) {
    ui::RectTransform* pistol = Rect("Group/Pistol");
    ui::RectTransform* bullet = Rect("Group/Bullet");
    ui::RectTransform* aim = Rect("Group/Target");
    ui::RectTransform* hand = Rect("Group/Hand");
    ui::RectTransform* shadow = Rect("Group/Shadow");
    auto* bulletImage = bullet->gameObject().GetComponent<ui::Image>();
    const glm::vec2 pistolAt = pistol->AnchoredPosition(), bulletAt = bullet->AnchoredPosition();
    const glm::vec2 target = aim->AnchoredPosition(), handAt = hand->AnchoredPosition();
    const glm::vec2 shadowSize = shadow->SizeDelta();

    const double start = Time::GameTime();
    std::vector<double> shots;
    int seen = 0;
    bool checkedLift = false, checkedRecoil = false;
    // The 6 s limit lets a hint that stays too long fail the checks below instead of looping
    // forever.
    while (handle && Time::GameTime() - start < 6.0) {
        Frames(1, Step);
        // The frame just run may have destroyed the hint, and then nothing under it may be read.
        if (!handle) break;
        double t = Time::GameTime() - start;
        // A shot gets the time of the frame in which the count changed. Two shots within one frame
        // would give a single entry and fail the size check.
        if (training->ShotCount() != seen) {
            seen = training->ShotCount();
            shots.push_back(t);
        }
        if (!checkedLift && t >= 0.5 + Step + 1e-6) {  // the loops start on the frame after the hint
            checkedLift = true;
            EXPECT_NEAR(hand->AnchoredPosition().y, handAt.y + 40.0f, 0.5f);
            EXPECT_NEAR(shadow->SizeDelta().x, 75.0f, 0.5f);
            EXPECT_NEAR(bullet->AnchoredPosition().x, target.x, 0.5f);  // 0.5 s of flight: at the target
        }
        // The second shot comes at about 1 s, so at 1.3 s its recoil of 0.2 s is over and the
        // third shot is still well ahead.
        if (!checkedRecoil && seen == 2 && t > 1.3) {
            checkedRecoil = true;
            EXPECT_EQ(pistol->AnchoredPosition(), pistolAt);  // recoil out and back in 0.2 s
            EXPECT_NEAR(aim->gameObject().transform().LocalScale().x, 1.0f, 1e-4f);
        }
        // The third shot comes at about 2 s and the fourth at about 3 s; the window closes shortly
        // before the fourth.
        if (t > 2.76 && t < 2.96) {  // between two shots the bullet rests at the muzzle, invisible
            EXPECT_EQ(bullet->AnchoredPosition(), bulletAt);
            EXPECT_NEAR(bulletImage->color.a, 0.0f, 1e-4f);
        }
        // The fifth shot comes at about 4 s. Unlike the earlier ones, its bullet is not put back
        // at the muzzle.
        if (seen == 5 && t > 4.8) {  // the last one stays where it faded out
            EXPECT_NEAR(bullet->AnchoredPosition().x, target.x, 1e-3f);
            EXPECT_NEAR(bulletImage->color.a, 0.0f, 1e-4f);
        }
    }
    double gone = Time::GameTime() - start;
    ASSERT_EQ(shots.size(), 5u);
    // Allows one frame either side of i + 0.02 s: shot 3, for example, may fall from 3.00 to 3.04
    // s.
    for (size_t i = 0; i < shots.size(); ++i) EXPECT_NEAR(shots[i], double(i) + Step, Step + 1e-6) << "shot " << i;
    EXPECT_FALSE(handle);
    EXPECT_NEAR(gone, 5.0 + Step, Step + 1e-6);
    EXPECT_TRUE(checkedLift);
    EXPECT_TRUE(checkedRecoil);
    // This is the size read before the first frame, so the width of 75 checked at the top of the
    // lift is a growth of 15.
    EXPECT_EQ(shadowSize, glm::vec2(60.0f, 60.0f));
    Frames(2, Step);
    EXPECT_EQ(Tweens::Of(*scene).ActiveCount(), 0u);
}

TEST_F(ShotTrainingTest, DestroyedEarlyItStopsEveryTweenAndFiresNoMore) {
    // 2.5 / 0.02 gives 125 frames, which takes in the shots at about 0, 1 and 2 s and stops before
    // the fourth.
    Frames(int(2.5f / Step), Step);
    EXPECT_EQ(training->ShotCount(), 3);
    EXPECT_GT(Tweens::Of(*scene).ActiveCount(), 0u);
    scene->Destroy(hint);
    // Two more seconds pass the times of the fourth and fifth shots, so a callback that outlived
    // the hint would get its chance to run.
    Frames(100, Step);
    EXPECT_EQ(Tweens::Of(*scene).ActiveCount(), 0u);
    EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
}

TEST_F(ShotTrainingTest, NothingInTheHintTakesATouch) {
    std::vector<ui::Graphic*> graphics;
    std::vector<Transform*> open{&hint->transform()};
    // Walks the whole tree with an explicit stack, starting at the hint itself, so that graphics
    // at any depth are collected.
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        for (auto* g : t->gameObject().GetComponents<ui::Graphic>()) graphics.push_back(g);
        for (int i = 0; i < t->ChildCount(); ++i) open.push_back(t->GetChild(i));
    }
    // Without this lower bound an empty list would let the loop below pass without checking
    // anything.
    EXPECT_GE(graphics.size(), 6u);
    for (ui::Graphic* g : graphics) EXPECT_FALSE(g->raycastTarget) << g->gameObject().Name();
}

namespace {
class ShotTrainingInBattleTest : public GameFixture {};
}  // namespace

TEST_F(ShotTrainingInBattleTest, TheFirstBattleShowsTheHintTwoSecondsInAndTheJoystickStillTakesTouches) {
    BootToFirstMode();
    ASSERT_EQ(GameManager::GameMode, GameMode::Battle);
    const double battleStart = Time::GameTime();
    Handle<GameObject> hint;
    while (!hint && Time::GameTime() - battleStart < 3.0) {
        Frames(1, Step);
        hint = scene->Find("Game/PopupCanvas/ReleaseToShotTraining");
    }
    ASSERT_TRUE(hint);
    // Allows three frames beyond the 2 s delay, so the hint must be found before 2.06 s.
    EXPECT_LT(Time::GameTime() - battleStart, 2.0 + 3 * Step);  // 2 s from the battle's start
    // The step already counts as complete while the hint is still on screen.
    EXPECT_TRUE(refs.training->IsTrainingComplete(TrainingType::ReleaseToShotTraining));
    EXPECT_FALSE(Log::Contains(LogLevel::Error, "no template"));

    // A touch on the hand goes through to the battle screen beneath.
    Frames(2, Step);
    auto* hand = hint->transform().Find("Group/Hand")->gameObject().GetComponent<ui::RectTransform>();
    GameObject* hit = ui::EventSystem::Of(*scene).Raycast(hand->ScreenCenter());
    // The raycast may hit a child of the hint, so all ancestors of the hit are compared as well. A
    // ray that hits nothing passes too.
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->Parent())
        EXPECT_NE(&t->gameObject(), hint.Get()) << "the hint caught the touch";

    const double shown = Time::GameTime();
    while (hint && Time::GameTime() - shown < 6.0) Frames(1, Step);
    EXPECT_FALSE(hint);
    // In battle the hint lives as long as it does alone on the canvas, about 5 s.
    EXPECT_NEAR(Time::GameTime() - shown, 5.0, 0.1);
}
