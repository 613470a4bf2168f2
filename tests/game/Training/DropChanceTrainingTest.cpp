/*
 * Plays the tutorial step that guides the player through the first drop-chance upgrade, on a scene
 * started from a seeded save. The first two tests seed progress and money, open the panel with the
 * chance button, and then read the outcome from object paths, the tappable list, the model, the
 * save and the analytics records. Seeding has to come before the start, and a few frames have to
 * pass after each press before the scene is inspected. The last test leaves the step aside and
 * follows the animated hand alone through show, hide and destruction.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Training/DropChanceFreeUpgradeTraining.h"
#include "Training/Training.h"
#include "UI/UIFactory.h"
#include "engine/ui/Automation.h"
#include "support/DropChanceFixture.h"

namespace {
class FreeUpgradeTrainingTest : public DropChanceFixture {
protected:
    static constexpr const char* Popup = "Game/PopupCanvas/FreeUpgradeTrainingPopup";
    static constexpr const char* Upgrade = "Game/PopupCanvas/DropChancePopup/Panel/RootUpgrade/UpgradeButton";
    static constexpr const char* Pay = "Game/PopupCanvas/DropChancePopup/Panel/RootUpgradeInProcess/PayButton";
    static constexpr const char* Close = "Game/PopupCanvas/DropChancePopup/Panel/CloseButton";
    // Progress is a set of bits: 23 is 16 + 4 + 2 + 1, so the bit worth 8 is still open, and
    // completing the step turns the stored value into 31.
    void StartAtTheStep(int money) {
        Seed([&](engine::save::SaveFile& f) {
            f.SetInt("trainingProgress", 23);
            f.SetInt("money", money);
        });
        Start();
    }
    // A missing popup, one already marked destroyed and one hidden through a parent all count as
    // closed.
    bool PopupOpen() {
        engine::GameObject* o = Object(Popup);
        return o && !o->IsDestroyed() && o->ActiveInHierarchy();
    }
    std::vector<std::string> Tappable() { return engine::ui::Automation(*scene).ListTappable(); }
    bool IsTappable(const std::string& path) {
        auto list = Tappable();
        return std::find(list.begin(), list.end(), path) != list.end();
    }
    // A hand that exists but is hidden is still returned, so a caller that needs it visible must
    // check ActiveInHierarchy as well.
    engine::GameObject* HandOn(const std::string& path) {
        engine::GameObject* o = Object(path + "/Hand");
        return o && !o->IsDestroyed() ? o : nullptr;
    }
    // Counts over all the records so far, so callers take a number first and compare the
    // difference.
    int TutorialEvents() {
        int n = 0;
        for (const auto& r : AnalyticsRecords())
            if (r.name == "tutorial") ++n;
        return n;
    }
};
}  // namespace

// One pass for each way the upgrade can finish: the countdown runs out, the player pays, or an ad
// is watched. Each must leave the same state: level 1, popup gone, step stored, one more tutorial
// event and no hand on the pay button.
TEST_F(FreeUpgradeTrainingTest, LiftsUpgradeThenPayAndEndsWithTheUpgradeHoweverItEnds) {
    enum class End { Waiting, Paying, Ad };
    for (End end : {End::Waiting, End::Paying, End::Ad}) {
        SCOPED_TRACE(int(end));
        StartAtTheStep(100);
        ChanceButton()->Press();
        Frames(2);
        ASSERT_NE(Panel(), nullptr);
        ASSERT_TRUE(PopupOpen());
        // Only UPGRADE reacts; the panel's close button lies under the tutorial's backdrop.
        EXPECT_EQ(Tappable(), std::vector<std::string>{Upgrade});
        ASSERT_NE(HandOn(Upgrade), nullptr);
        EXPECT_TRUE(HandOn(Upgrade)->ActiveInHierarchy());
        // The pay button is hidden with its root and stays so until the upgrade starts.
        EXPECT_TRUE(Object(Pay)->ActiveSelf());
        EXPECT_FALSE(Object(Pay)->ActiveInHierarchy());

        engine::ui::Automation(*scene).Tap(Upgrade);
        Frames(3);
        // The first upgrade costs 77, and 100 - 77 leaves 23.
        EXPECT_EQ(GetBank().Money(), 23);
        EXPECT_TRUE(Object(Pay)->ActiveInHierarchy());
        EXPECT_TRUE(IsTappable(Pay));
        EXPECT_FALSE(IsTappable(Close));
        EXPECT_EQ(HandOn(Upgrade), nullptr);
        ASSERT_NE(HandOn(Pay), nullptr);
        // On the button, not where the last layout had it.
        glm::vec2 hand = HandOn(Pay)->GetComponent<engine::ui::RectTransform>()->ScreenCenter();
        EXPECT_TRUE(Object(Pay)->GetComponent<engine::ui::RectTransform>()->ContainsScreenPoint(hand))
            << hand.x << ", " << hand.y;

        // Counted after the upgrade has begun, so the difference checked below belongs to its end
        // alone.
        const int events = TutorialEvents();
        if (end == End::Waiting) {
            // One second more than the 30 s countdown of the first upgrade.
            Seconds(31);
        } else if (end == End::Paying) {
            engine::ui::Automation(*scene).Tap(Pay);
            Frames(3);
        } else {
            // Pressed on the button itself instead of through Automation, so what the backdrop
            // covers plays no part here. A watched ad takes 300 s off, more than the 30 s
            // countdown, so the upgrade ends at once.
            Panel()->AdButton()->Press();
            Frames(30);
        }
        Frames(1);
        EXPECT_EQ(Model().ProbabilityLevel(), 1);
        EXPECT_FALSE(PopupOpen());
        EXPECT_TRUE(refs.training->IsTrainingComplete(TrainingType::DropChanceFreeUpgradeTraining));
        EXPECT_EQ(Save().GetInt("trainingProgress", 0), 31);
        EXPECT_EQ(TutorialEvents(), events + 1);
        EXPECT_EQ(HandOn(Pay), nullptr);
        // A Canvas left on either button could keep it sorted apart from the rest of the panel
        // after the tutorial.
        EXPECT_EQ(Object(Upgrade)->GetComponent<engine::ui::Canvas>(), nullptr);
        EXPECT_EQ(Object(Pay)->GetComponent<engine::ui::Canvas>(), nullptr);
        EXPECT_TRUE(IsTappable(Close));

        // A later upgrade's end reaches no closed popup.
        GetBank().AddCurrency(CurrencyType::Money, 100);
        ASSERT_TRUE(Model().UpgradeProbabilityLevel());
        ASSERT_TRUE(Model().SuccessRewardAd());
        EXPECT_EQ(Model().ProbabilityLevel(), 2);
        EXPECT_EQ(TutorialEvents(), events + 1);
    }
}

TEST_F(FreeUpgradeTrainingTest, WithTooLittleMoneyTheStepWaitsAndThePanelClosesNormally) {
    // 50 is below the price of 77, so the panel must open without the tutorial and without marking
    // the step as done.
    StartAtTheStep(50);
    ChanceButton()->Press();
    Frames(2);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(PopupOpen());
    EXPECT_TRUE(IsTappable(Close));
    engine::ui::Automation(*scene).Tap(Close);
    Frames(3);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_FALSE(refs.training->IsTrainingComplete(TrainingType::DropChanceFreeUpgradeTraining));

    // With the price in hand the step comes back at the next opening, above the panel.
    GetBank().AddCurrency(CurrencyType::Money, 27);
    ChanceButton()->Press();
    Frames(2);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Object("Game/PopupCanvas/DropChancePopup")->ActiveInHierarchy());
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(Tappable(), std::vector<std::string>{Upgrade});
}

TEST_F(FreeUpgradeTrainingTest, AHandDestroyedMidLoopLeavesNoTweenRunning) {
    Seed();
    Start();
    engine::GameObject* object = scene->Instantiate(HandAnimated::TemplateName, &Object("Game/PopupCanvas")->transform());
    HandAnimated* hand = object->GetComponent<HandAnimated>();
    // Init leaves the hand hidden and idle; the animation begins with Show.
    hand->Init();
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_FALSE(hand->IsAnimating());
    hand->Show();
    Frames(10);
    EXPECT_TRUE(hand->IsAnimating());
    auto* picture = Object("Game/PopupCanvas/Hand/MoveTransform")->GetComponent<engine::ui::RectTransform>();
    EXPECT_NE(picture->AnchoredPosition(), glm::vec2(0.0f));  // it moves
    // Both tweens are copied out while the hand exists, because the component cannot be asked for
    // them once it is destroyed.
    engine::Tween pos = hand->PositionTween(), size = hand->SizeTween();
    hand->Hide();
    const glm::vec2 held = picture->AnchoredPosition();
    Frames(5);
    EXPECT_EQ(picture->AnchoredPosition(), held);  // paused while hidden
    // Shown again so that the destruction below hits a running animation, not a paused one.
    hand->Show();
    Frames(3);
    scene->Destroy(object);
    Frames(2);
    EXPECT_FALSE(pos.IsActive());
    EXPECT_FALSE(size.IsActive());
}
