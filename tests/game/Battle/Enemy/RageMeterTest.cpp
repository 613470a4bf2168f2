// The rage meter's cycle at different frame rates, restarts, pauses and its slider.
#include "Battle/Enemy/BossHelpers/RageMeter.h"
#include "support/SceneFixture.h"

#include <cmath>

namespace {

class RageMeterTest : public SceneFixture {
protected:
    // The slider may be null, so a test that checks only timing runs without one. The listeners
    // share the fixture's two vectors, so events of every meter made in one test land in the same
    // lists.
    RageMeter* Make(engine::ui::Slider* slider = nullptr) {
        auto* go = scene->CreateGameObject("Boss");
        auto* rage = go->AddComponent<RageMeter>();
        rage->Init(slider);
        rage->OnRageFull.AddListener([this] { fullAt.push_back(Now()); });
        rage->OnRageEnded.AddListener([this] { endedAt.push_back(Now()); });
        return rage;
    }
    double Now() const { return engine::Time::GameTime(); }
    void RunFor(double seconds, float dt) {
        // The small tolerance absorbs rounding in the summed game time; without it a clock a hair
        // short of the end would run one extra step.
        const double end = Now() + seconds;
        while (Now() < end - 1e-9) scene->Step(dt);
    }
    std::vector<double> fullAt, endedAt;
};

TEST_F(RageMeterTest, FullAfterTwelveSecondsEmptyEightLaterAtAnyFrameRate) {
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f, 0.05f}) {
        fullAt.clear();
        endedAt.clear();
        RageMeter* rage = Make();
        const double start = Now();
        rage->StartRageMeter();
        // 33 s cover full at 12 s, empty at 20 s and full again at 32 s, but not the second end at
        // 40 s, hence two full events and one end.
        RunFor(33.0, dt);
        ASSERT_EQ(fullAt.size(), 2u) << dt;
        ASSERT_EQ(endedAt.size(), 1u) << dt;
        // Events can fire only on a step, so each interval may be off by up to one frame.
        EXPECT_NEAR(fullAt[0] - start, 12.0, dt + 1e-4) << dt;
        EXPECT_NEAR(endedAt[0] - fullAt[0], 8.0, dt + 1e-4) << dt;
        EXPECT_NEAR(fullAt[1] - endedAt[0], 12.0, dt + 1e-4) << dt;
        // The old meter goes before the next frame rate starts, or it would keep adding its own
        // events to the cleared vectors.
        scene->Destroy(&rage->gameObject());
        Frames(1, dt);
    }
}

TEST_F(RageMeterTest, RestartKeepsTheLevelAndTheSpeedAndTurnsADrainBackWithoutAnEnd) {
    RageMeter* rage = Make();
    rage->StartRageMeter();
    RunFor(6.0, 0.02f);
    EXPECT_NEAR(rage->CurrentRage(), 50.0f, 0.2f);  // within a frame
    rage->StartRageMeter();
    RunFor(1.2, 0.02f);
    // 1.2 s add 10 points at 100 per 12 s; a second subscription would fill twice as fast and
    // reach 70.
    EXPECT_NEAR(rage->CurrentRage(), 60.0f, 0.4f);  // one subscription, normal speed
    RunFor(6.0, 0.02f);                               // full at 12 s, then 1.2 s of draining
    ASSERT_EQ(fullAt.size(), 1u);
    EXPECT_EQ(rage->CurrentPhase(), RageMeter::Phase::Draining);
    // Draining takes 8 s for 100 points, so 1.2 s of it leave about 85.
    const float level = rage->CurrentRage();
    rage->StartRageMeter();
    EXPECT_EQ(rage->CurrentPhase(), RageMeter::Phase::Filling);
    RunFor(0.5, 0.02f);
    EXPECT_GT(rage->CurrentRage(), level);
    // The restart came before the level reached zero, so no end was reported.
    EXPECT_TRUE(endedAt.empty());
}

TEST_F(RageMeterTest, PauseHoldsTheLevelAndTheSliderShowsIt) {
    auto* sliderObject = scene->CreateGameObject("Slider");
    auto* slider = sliderObject->AddComponent<engine::ui::Slider>();
    RageMeter* rage = Make(slider);
    rage->StartRageMeter();
    RunFor(7.2, 0.02f);
    rage->Pause(true);
    RunFor(5.0, 0.02f);
    // 7.2 s of filling give 60, and the 5 s of pause add nothing.
    EXPECT_NEAR(rage->CurrentRage(), 60.0f, 0.2f);
    EXPECT_NEAR(slider->Value(), rage->CurrentRage() / 100.0f, 1e-6f);
    scene->Destroy(sliderObject);
    rage->Pause(false);
    // The missing 40 points need 4.8 s, so the full event comes at 12 s of unpaused time.
    RunFor(4.8, 0.02f);  // a gone slider changes nothing of the timing
    EXPECT_EQ(fullAt.size(), 1u);
}

TEST_F(RageMeterTest, AListenerRestartingAtFullIsOverriddenAndDisableKeepsTheLevel) {
    RageMeter* rage = Make();
    // This listener restarts the meter from inside the full event, yet the meter must still be
    // draining afterwards, or it would never leave the full level.
    rage->OnRageFull.AddListener([rage] { rage->StartRageMeter(); });
    rage->StartRageMeter();
    RunFor(12.1, 0.02f);
    EXPECT_EQ(rage->CurrentPhase(), RageMeter::Phase::Draining);
    RunFor(1.0, 0.02f);
    rage->Disable();
    const float level = rage->CurrentRage();
    RunFor(2.0, 0.02f);
    EXPECT_FLOAT_EQ(rage->CurrentRage(), level);
    EXPECT_EQ(rage->CurrentPhase(), RageMeter::Phase::Stopped);
}

TEST_F(RageMeterTest, BadTuningFallsBackWithAnError) {
    // NaN compares false with everything, so a plain test for values of zero or less would let it
    // through.
    for (float bad : {0.0f, -3.0f, NAN, INFINITY}) {
        RageMeter* rage = Make();
        rage->_rageFillTime = bad;
        rage->ValidateData("Boss/Test");
        EXPECT_EQ(rage->_rageFillTime, 12.0f);
        EXPECT_EQ(rage->_maxRage, 100.0f);
        EXPECT_EQ(rage->_rageDurationTime, 8.0f);
    }
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "RageMeter: Boss/Test has rage data"));
}

}  // namespace
