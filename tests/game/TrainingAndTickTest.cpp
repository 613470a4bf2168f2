/*
 * Checks three pieces of shared game state: the bounded enemy level, the training progress bits
 * with their save and analytics output, and the once-a-second tick that calls registered component
 * methods. The tick tests advance time by hand with Frames, and their counters can add or remove
 * registrations from inside a callback. The enemy level and the tick instance are static, so the
 * tests that change them reset them at the end.
 */
#include <gtest/gtest.h>

#include "CorvaltAnalytics/AnalyticsManager.h"
#include "GlobalTimerTick.h"
#include "SaveManager.h"
#include "SharedData.h"
#include "Training/Training.h"
#include "support/GameFixture.h"
#include "support/SceneFixture.h"

TEST(SharedDataTest, EnemyLevelStaysWithinItsRange) {
    // The range is 1 to 250: 3 - 5 gives -2 and is raised to 1. In the last case the plain int sum
    // would overflow, so the limit has to hold without computing it that way; a sum wrapped to a
    // negative number would end at 1 instead of 250.
    struct Case {
        int start, add, expected;
    } cases[] = {{250, 1, 250}, {249, 1, 250}, {3, -5, 1}, {1, 0, 1}, {100, 2147483647, 250}};
    for (auto c : cases) {
        SharedData::EnemyLevel = c.start;
        SharedData::IncrementEnemyLevel(c.add);
        EXPECT_EQ(SharedData::EnemyLevel, c.expected) << c.start << " + " << c.add;
    }
    SharedData::ResetForTests();
    EXPECT_EQ(SharedData::EnemyLevel, 1);
    EXPECT_EQ(SharedData::BossIndex, 0);
}

namespace {
class TrainingTest : public GameFixture {};
}  // namespace

TEST_F(TrainingTest, StepsAreBitsAndCompletingAgainStillReportsAndStores) {
    BootToFirstMode();
    Training& t = *refs.training;
    // The first battle (a fresh save starts in it) has already marked the release-to-shoot step.
    EXPECT_EQ(t.Progress(), 16);
    // Booting has already produced records; they are cut off below so that only the two repeated
    // calls are examined.
    size_t before = AnalyticsRecords().size();
    t.CompleteTraining(TrainingType::ReleaseToShotTraining);
    t.CompleteTraining(TrainingType::ReleaseToShotTraining);
    auto events = AnalyticsRecords();
    events.erase(events.begin(), events.begin() + long(before));
    // Setting a bit that is already set leaves 16, whereas adding the value twice more would give
    // 48.
    EXPECT_EQ(t.Progress(), 16);
    EXPECT_TRUE(t.IsTrainingComplete(TrainingType::ReleaseToShotTraining));
    EXPECT_FALSE(t.IsTrainingComplete(TrainingType::BattleTraining));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "tutorial");
    EXPECT_TRUE(events[0].flush);
    ASSERT_EQ(events[0].parameters.size(), 1u);
    EXPECT_EQ(events[0].parameters[0].first, "step_name");
    EXPECT_EQ(std::get<std::string>(events[0].parameters[0].second), "ReleaseToShotTraining");
    // The default of -1 makes a missing key fail instead of passing for a stored value.
    EXPECT_EQ(SaveManager::instance->File().GetInt("trainingProgress", -1), 16);
}

namespace {
// Counts its calls and, depending on which fields are set, changes the timer list while the tick
// is still walking it.
struct TickCounter : engine::Component {
    int ticks = 0;
    bool unregisterSelf = false;
    TickCounter* unregisterOther = nullptr;
    TickCounter* registerOther = nullptr;
    void OnTick() {
        ++ticks;
        if (unregisterSelf) GlobalTimerTick::Instance->UnregisterTimer(this, &TickCounter::OnTick);
        if (unregisterOther) GlobalTimerTick::Instance->UnregisterTimer(unregisterOther, &TickCounter::OnTick);
        if (registerOther) GlobalTimerTick::Instance->RegisterTimer(registerOther, &TickCounter::OnTick);
    }
};
class TickTest : public SceneFixture {
protected:
    GlobalTimerTick* tick = nullptr;
    void SetUp() override {
        SceneFixture::SetUp();
        tick = scene->CreateGameObject("Tick")->AddComponent<GlobalTimerTick>();
        tick->Init();
    }
    // The scene goes first, so its components are torn down before the static instance is cleared.
    void TearDown() override {
        SceneFixture::TearDown();
        GlobalTimerTick::Instance.Reset();
    }
    TickCounter* Counter() { return scene->CreateGameObject("C")->AddComponent<TickCounter>(); }
};
}  // namespace

TEST_F(TickTest, RegistersOnceAndTicksOncePerSecond) {
    TickCounter* a = Counter();
    tick->RegisterTimer(a, &TickCounter::OnTick);
    tick->RegisterTimer(a, &TickCounter::OnTick);
    EXPECT_EQ(tick->TimerCount(), 1u);
    Frames(60);  // 60 frames of 1/60 s: the countdown reaches 0 within float error
    Frames(1);
    EXPECT_EQ(a->ticks, 1);
    tick->UnregisterTimer(a, &TickCounter::OnTick);
    tick->UnregisterTimer(a, &TickCounter::OnTick);  // not registered: nothing happens
    Frames(120);
    EXPECT_EQ(a->ticks, 1);
}

TEST_F(TickTest, ASelfUnregisteringCallbackDoesNotMakeOthersMissTheTick) {
    TickCounter* a = Counter();
    TickCounter* b = Counter();
    TickCounter* c = Counter();
    // The middle entry removes itself. A forward walk by index would then find c in b's old place
    // and step over it.
    b->unregisterSelf = true;
    tick->RegisterTimer(a, &TickCounter::OnTick);
    tick->RegisterTimer(b, &TickCounter::OnTick);
    tick->RegisterTimer(c, &TickCounter::OnTick);
    // 65 frames are about 1.08 s: past the first tick with some margin and far from the second.
    Frames(65);
    EXPECT_EQ(a->ticks, 1);
    EXPECT_EQ(b->ticks, 1);
    EXPECT_EQ(c->ticks, 1);
    EXPECT_EQ(tick->TimerCount(), 2u);
}

// A callback removing an earlier-registered one must not shift the walk onto a callback already
// called; one registered during the tick waits for the next tick.
TEST_F(TickTest, CallbacksChangingTheListDuringATickRunAtMostOnce) {
    TickCounter* a = Counter();
    TickCounter* b = Counter();
    TickCounter* c = Counter();
    TickCounter* d = Counter();
    // c is registered last and a first, yet a ends with no ticks: the walk runs from the newest
    // entry to the oldest, so c removes a before its turn.
    c->unregisterOther = a;
    b->registerOther = d;
    tick->RegisterTimer(a, &TickCounter::OnTick);
    tick->RegisterTimer(b, &TickCounter::OnTick);
    tick->RegisterTimer(c, &TickCounter::OnTick);
    Frames(65);
    EXPECT_EQ(a->ticks, 0);
    EXPECT_EQ(b->ticks, 1);
    EXPECT_EQ(c->ticks, 1);
    EXPECT_EQ(d->ticks, 0);
    // On the second tick d is in the list from the start and gets its first call. b registers it
    // again then, which adds no second entry.
    Frames(60);
    EXPECT_EQ(b->ticks, 2);
    EXPECT_EQ(d->ticks, 1);
}

TEST_F(TickTest, TimeScaleZeroStopsTheTickAndOvershootIsNotCarried) {
    TickCounter* a = Counter();
    tick->RegisterTimer(a, &TickCounter::OnTick);
    engine::Time::SetTimeScale(0.0f);
    Frames(600);
    EXPECT_EQ(a->ticks, 0);
    engine::Time::SetTimeScale(1.0f);
    // At 0.3 s frames: the first tick falls in frame 4 (1.2 s), the next 4 frames later.
    Frames(4, 0.3f);
    EXPECT_EQ(a->ticks, 1);
    // The first tick came at 1.2 s. Carrying over the extra 0.2 s would make the next one due
    // after 0.8 s, within these three frames; a full second needs the fourth.
    Frames(3, 0.3f);
    EXPECT_EQ(a->ticks, 1);
    Frames(1, 0.3f);
    EXPECT_EQ(a->ticks, 2);
}
