/*
 * Checks when coroutine routines start, wait, resume and end. Runner's routines mark the frame in
 * which they reach each step, and the tests start them, advance frames with Frames and look the
 * marks up through FrameOf. A routine runs at once up to its first wait, so marks made before that
 * carry frame 0.
 */
#include <gtest/gtest.h>

#include "support/SceneFixture.h"

using namespace engine;

namespace {
struct Runner : Component {
    std::vector<std::pair<std::string, int64_t>> marks;
    void Mark(const std::string& m) { marks.emplace_back(m, Time::FrameCount()); }

    Routine Waits(float seconds) {
        Mark("start");
        co_await WaitForSeconds(seconds);
        Mark("waited");
    }
    Routine Child() {
        Mark("child");
        co_await NextFrame();
        Mark("child-end");
    }
    Routine Parent() {
        // The child starts at once inside this await, and the parent goes on in the same frame in
        // which the child ends.
        co_await Child();
        Mark("parent");
    }
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }
    Routine SharedCapture(std::shared_ptr<int> shared) {
        WaitUntil ready([shared] { return *shared > 0; });  // named: see the note in Routine.h
        co_await ready;
        Mark("shared");
    }
    bool flag = false;
    Routine Until() {
        co_await WaitUntil([this] { return flag; });
        Mark("until");
    }
};
class RoutineTest : public SceneFixture {
protected:
    Runner* runner = nullptr;
    void SetUp() override {
        // The base set-up must come first, as the runner is created in its scene.
        SceneFixture::SetUp();
        runner = scene->CreateGameObject("R")->AddComponent<Runner>();
    }
    int64_t FrameOf(const std::string& m) {
        for (auto& [name, f] : runner->marks)
            if (name == m) return f;
        // Frame 0 is a valid mark, so -1 stands for a step never reached.
        return -1;
    }
};
}  // namespace

TEST_F(RoutineTest, HalfASecondAtThirtyFramesIsFifteenFramesNotSixteen) {
    runner->StartRoutine(runner->Waits(0.5f));
    EXPECT_EQ(FrameOf("start"), 0);  // runs at once up to the first wait
    Frames(20, 1.0f / 30.0f);
    // Fifteen steps of 1/30 make 0.5, but float sums can land just below it; the wait must not
    // slip to frame 16 for that.
    EXPECT_EQ(FrameOf("waited"), 15);
}

TEST_F(RoutineTest, ZeroDelayGoesOnInTheSameFrame) {
    runner->StartRoutine(runner->Waits(0.0f));
    EXPECT_EQ(FrameOf("waited"), 0);
}

TEST_F(RoutineTest, ChildRoutineRunsAndParentResumesWhenItEnds) {
    runner->StartRoutine(runner->Parent());
    EXPECT_EQ(FrameOf("child"), 0);
    Frames(1);
    EXPECT_EQ(FrameOf("child-end"), 1);
    EXPECT_EQ(FrameOf("parent"), 1);
}

TEST_F(RoutineTest, DeactivatingTheOwnerStopsItsRoutines) {
    runner->StartRoutine(runner->Waits(0.1f));
    runner->gameObject().SetActive(false);
    Frames(30);
    runner->gameObject().SetActive(true);
    Frames(30);
    // Activating the object again does not bring the stopped routine back.
    EXPECT_EQ(FrameOf("waited"), -1);
    EXPECT_EQ(scene->RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsAndPredicatesArePolled) {
    Time::SetTimeScale(0.0f);
    runner->StartRoutine(runner->Waits(0.1f));
    runner->StartRoutine(runner->Until());
    Frames(30);
    EXPECT_EQ(FrameOf("waited"), -1);
    runner->flag = true;
    Frames(1);
    // The predicate is polled even at time scale 0; it was false for 30 frames, so frame 31 is the
    // first to see the flag.
    EXPECT_EQ(FrameOf("until"), 31);
    Time::SetTimeScale(1.0f);
}

TEST_F(RoutineTest, AnExceptionInARoutineIsLogged) {
    runner->StartRoutine(runner->Throws());
    Frames(2);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "routine failed"));
    // The throw ends the routine, so it no longer counts as running.
    EXPECT_EQ(scene->RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, APredicateWithOwnedCapturesIsReleasedExactlyOnce) {
    auto shared = std::make_shared<int>(0);
    runner->StartRoutine(runner->SharedCapture(shared));
    Frames(2);
    *shared = 1;
    Frames(1);
    // Frames 1 and 2 still see 0; the value set after them is noticed in frame 3.
    EXPECT_EQ(FrameOf("shared"), 3);
    Frames(1);
    // The one owner left is the test's own pointer; a higher count would mean a leaked capture.
    EXPECT_EQ(shared.use_count(), 1);  // the routine and its wait have let go of it
}
