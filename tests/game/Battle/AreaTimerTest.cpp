/*
 * Tests the area countdown: its text, its colours and the events it raises. NewArea sets the time,
 * StartTimer begins the count, and it then ends by running out, by the player's death or by
 * CompleteArea. The fixture counts the started and timed-out events, and the tests move time on in
 * fixed steps.
 */
#include "Battle/AreaTimer.h"

#include "GlobalEventManager.h"
#include "engine/ui/Text.h"
#include "support/BattleFixture.h"

using namespace engine;

namespace {
class AreaTimerTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        GameObject* panel = scene->CreateGameObject("Timer");
        label = panel->AddComponent<ui::Text>();
        timer = scene->CreateGameObject("AreaTimer")->AddComponent<AreaTimer>();
        timer->_panel = panel;
        timer->_timerText = label;
        timer->Init(training);
        GlobalEventManager::OnAreaStarted.AddListener([this] { ++started; });
        GlobalEventManager::OnAreaTimerTimedOut.AddListener([this] { ++timedOut; });
    }
    ui::Text* label = nullptr;
    AreaTimer* timer = nullptr;
    int started = 0, timedOut = 0;
};
}  // namespace

TEST(AreaTimerFormat, MinutesAndSecondsOfTheTimeRoundedToTheMillisecond) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Rounding to the millisecond comes before cutting to whole seconds: 59.9996 becomes 60.000
    // and shows 01:00, while 59.5 stays 59.500 and shows 00:59. Negative times show as zero.
    for (const Case& c : {Case{60.0f, "01:00"}, Case{59.5f, "00:59"}, Case{59.9996f, "01:00"}, Case{0.4f, "00:00"},
                          Case{0.0f, "00:00"}, Case{-3.0f, "00:00"}, Case{125.25f, "02:05"}})
        EXPECT_EQ(AreaTimer::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST_F(AreaTimerTest, RunsOutOnceInTheLoseColourAndAnExtensionSetsTheTimeAndStartsAgain) {
    // StartTimer has no effect until the battle training is complete.
    CompleteTraining(TrainingType::BattleTraining);
    timer->NewArea();
    // NewArea already writes the full time, but the label stays hidden until the timer starts.
    EXPECT_FALSE(label->gameObject().ActiveSelf());
    EXPECT_EQ(label->GetText(), "01:00");
    timer->StartTimer();
    timer->StartTimer();  // already running
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(label->gameObject().ActiveSelf());
    // The five extra frames cover rounding in the step sum, and also show that the timeout is not
    // raised again after zero.
    Frames(int(60.0f / Step) + 5, Step);
    EXPECT_EQ(timedOut, 1);
    EXPECT_FALSE(timer->IsTimerRunning());
    EXPECT_EQ(label->GetText(), "00:00");
    EXPECT_EQ(label->color, timer->_loseColor);

    // Extending a finished timer needs no StartTimer call: it sets 30 s, runs again and raises the
    // started event a second time.
    timer->AreaTimerExtend(30.0f);
    EXPECT_EQ(label->GetText(), "00:30");
    EXPECT_EQ(started, 2);
    EXPECT_TRUE(timer->IsTimerRunning());
    Frames(50, Step);
    EXPECT_NEAR(timer->CurrentTime(), 29.0f, 0.05f);
}

TEST_F(AreaTimerTest, TheTutorialNeverStartsItAndADeathFreezesItInTheLoseColour) {
    timer->NewArea();
    timer->StartTimer();
    EXPECT_FALSE(timer->IsTimerRunning());
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(label->gameObject().ActiveSelf());

    CompleteTraining(TrainingType::BattleTraining);
    timer->StartTimer();
    // The 100 steps take about 2 s off the 60 s that NewArea set during the tutorial.
    Frames(100, Step);
    GlobalEventManager::PlayerKilled();
    const std::string frozen = label->GetText();
    EXPECT_EQ(frozen, "00:58");
    // Further frames must change neither the text nor raise a timeout, since the death has stopped
    // the count.
    Frames(200, Step);
    EXPECT_EQ(label->GetText(), frozen);
    EXPECT_EQ(label->color, timer->_loseColor);
    EXPECT_EQ(timedOut, 0);
}

TEST_F(AreaTimerTest, ACompletedAreaStopsInTheWinColour) {
    CompleteTraining(TrainingType::BattleTraining);
    timer->NewArea();
    timer->StartTimer();
    Frames(10, Step);
    timer->CompleteArea();
    // Taken after completion, so any later countdown would show up as a difference.
    const float left = timer->CurrentTime();
    Frames(10, Step);
    EXPECT_FLOAT_EQ(timer->CurrentTime(), left);
    EXPECT_EQ(label->color, timer->_winColor);
}
