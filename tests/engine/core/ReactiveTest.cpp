#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/FrameStreams.h"
#include "engine/core/Reactive.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {
class ReactiveTest : public SceneFixture {
protected:
    // Frame numbers at which a stream delivered.
    std::vector<int64_t> frames;
    std::function<void(const int64_t&)> Record() {
        return [this](const int64_t&) { frames.push_back(Time::FrameCount()); };
    }
};

// Starts a stream from inside its Update, as game components do.
struct Starter : Component {
    std::function<void(Starter&)> onUpdate;
    CompositeDisposable disposable;  // a field, disposed when the component is freed
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
};
}  // namespace

TEST_F(ReactiveTest, TimerFiresInTheFirstFrameThatReachesItsDelayDespiteFloatSums) {
    bool completed = false;
    Disposable d = Observable::Timer(0.5f).Subscribe(Record(), [&] { completed = true; });
    Frames(14, 1.0f / 30.0f);
    EXPECT_TRUE(frames.empty());
    EXPECT_FALSE(d.IsDisposed());
    Frames(6, 1.0f / 30.0f);
    EXPECT_EQ(frames, (std::vector<int64_t>{15}));
    EXPECT_TRUE(completed);
    EXPECT_TRUE(d.IsDisposed());
}

TEST_F(ReactiveTest, ZeroAndNegativeTimersFireAtTheTimerPointOfTheSameFrame) {
    auto* s = scene->CreateGameObject("S")->AddComponent<Starter>();
    std::vector<std::string> order;
    s->onUpdate = [&](Starter& self) {
        if (Time::FrameCount() != 3) return;
        order.push_back("update");
        Observable::Timer(0.0f).Subscribe([&](const int64_t&) { order.push_back("zero@" + std::to_string(Time::FrameCount())); });
        Observable::Timer(-1.0f).Subscribe([&](const int64_t&) {
            order.push_back("negative@" + std::to_string(Time::FrameCount()));
            // A zero timer started at the timer point fires in the same pass.
            Observable::Timer(0.0f).Subscribe([&](const int64_t&) { order.push_back("nested@" + std::to_string(Time::FrameCount())); });
        });
    };
    Frames(5);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "zero@3", "negative@3", "nested@3"}));
}

TEST_F(ReactiveTest, TimeScaleZeroHoldsScaledTimersButNotRealtimeOnes) {
    std::vector<int64_t> scaled, real;
    Observable::Timer(0.1f).Subscribe([&](const int64_t&) { scaled.push_back(Time::FrameCount()); });
    Observable::Timer(0.1f, true).Subscribe([&](const int64_t&) { real.push_back(Time::FrameCount()); });
    Time::SetTimeScale(0.0f);
    Frames(30, 0.01f);
    EXPECT_TRUE(scaled.empty());
    EXPECT_EQ(real, (std::vector<int64_t>{10}));
    Time::SetTimeScale(1.0f);
    Frames(10, 0.01f);
    EXPECT_EQ(scaled, (std::vector<int64_t>{40}));
}

TEST_F(ReactiveTest, IntervalKeepsItsPeriodAndCatchesUpOnLongFrames) {
    std::vector<int64_t> values;
    Disposable d = Observable::Interval(0.25f).Subscribe([&](const int64_t& v) {
        values.push_back(v);
        frames.push_back(Time::FrameCount());
    });
    Frames(30, 1.0f / 30.0f);
    EXPECT_EQ(frames, (std::vector<int64_t>{8, 15, 23, 30}));
    frames.clear();
    Frames(1, 0.3f);  // covers one period and a bit
    Frames(1, 0.3f);
    EXPECT_EQ(values, (std::vector<int64_t>{0, 1, 2, 3, 4, 5}));
    d.Dispose();
    Frames(30, 1.0f / 30.0f);
    EXPECT_EQ(values.size(), 6u);
}

TEST_F(ReactiveTest, EveryUpdateAndEveryFixedUpdateFollowTheFrameAndTheFixedSteps) {
    int updates = 0, fixedSteps = 0;
    Observable::EveryUpdate().Subscribe([&](const int64_t& frame) {
        ++updates;
        EXPECT_EQ(frame, Time::FrameCount());
    });
    Observable::EveryFixedUpdate().Subscribe([&](const int64_t&) {
        ++fixedSteps;
        EXPECT_TRUE(Time::InFixedStep());
    });
    Frames(10, 0.05f);  // 0.5 s: 25 fixed steps of 0.02 s
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(fixedSteps, 25);
}

TEST_F(ReactiveTest, ReactivePropertyReplaysTheCurrentValueAndNotifiesOnlyChanges) {
    ReactiveProperty<int> state(1);
    std::vector<int> seen;
    Disposable d = state.Subscribe([&](const int& v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int>{1}));
    state.SetValue(1);
    state.SetValue(2);
    state.SetValue(2);
    state.SetValueAndForceNotify(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 2}));

    // Operators on the property: the replay goes through them too.
    std::vector<int> doubledEven;
    state.AsObservable().Where([](const int& v) { return v % 2 == 0; }).Select([](const int& v) { return v * 2; }).Subscribe([&](const int& v) {
        doubledEven.push_back(v);
    });
    state.SetValue(3);
    state.SetValue(4);
    EXPECT_EQ(doubledEven, (std::vector<int>{4, 8}));

    EXPECT_EQ(seen.back(), 4);
    d.Dispose();
    state.SetValue(5);
    EXPECT_EQ(seen.back(), 4);
    EXPECT_EQ(state.ObserverCount(), 1u);
}

TEST_F(ReactiveTest, DisposedPropertyCompletesObserversAndLaterOnesAtOnce) {
    ReactiveProperty<std::string> name("idle");
    int completions = 0;
    std::vector<std::string> seen;
    Disposable d = name.Subscribe([&](const std::string& v) { seen.push_back(v); }, [&] { ++completions; });
    name.Dispose();
    name.Dispose();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(d.IsDisposed());
    name.SetValue("chase");
    EXPECT_EQ(name.Value(), "chase");
    name.Subscribe([&](const std::string& v) { seen.push_back(v); }, [&] { ++completions; });
    EXPECT_EQ(seen, (std::vector<std::string>{"idle"}));
    EXPECT_EQ(completions, 2);
}

TEST_F(ReactiveTest, TakeAndFirstCompleteAndReleaseTheirSource) {
    ReactiveProperty<int> p(7);
    int firsts = 0, completed = 0;
    Disposable d = p.AsObservable().First().Subscribe([&](const int& v) { firsts += v; }, [&] { ++completed; });
    p.SetValue(8);
    EXPECT_EQ(firsts, 7);  // the replay was the first value
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(d.IsDisposed());
    EXPECT_EQ(p.ObserverCount(), 0u);

    std::vector<int64_t> taken;
    Observable::EveryUpdate().Take(3).Subscribe([&](const int64_t& f) { taken.push_back(f); });
    Frames(6);
    EXPECT_EQ(taken, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(scene->GetService<FrameStreams>()->ActiveCount(FramePhase::Update), 0u);
}

TEST_F(ReactiveTest, ThrottleFirstLetsTheFirstThroughThenDropsWithinThePeriod) {
    Observable::EveryUpdate().ThrottleFirst(0.033f).Subscribe(Record());
    Frames(12, 0.01f);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 5, 9}));

    // Game time: nothing passes while the time scale is 0, and the first frame after does.
    frames.clear();
    Time::SetTimeScale(0.0f);
    Frames(10, 0.01f);
    EXPECT_EQ(frames, (std::vector<int64_t>{}));
    Time::SetTimeScale(1.0f);
    Frames(1, 0.04f);
    EXPECT_EQ(frames, (std::vector<int64_t>{23}));
}

TEST_F(ReactiveTest, DisposingDuringDispatchStopsThatCallAndLaterOnes) {
    Disposable a, b;
    CompositeDisposable group;
    int aCalls = 0, bCalls = 0, groupCalls = 0;
    a = Observable::EveryUpdate().Subscribe([&](const int64_t&) {
        ++aCalls;
        a.Dispose();  // itself
        b.Dispose();  // a later subscriber of the same dispatch
    });
    b = Observable::EveryUpdate().Subscribe([&](const int64_t&) { ++bCalls; });
    Observable::EveryUpdate()
        .Subscribe([&](const int64_t&) {
            ++groupCalls;
            group.Clear();  // the group holding this very subscription
        })
        .AddTo(group);
    Frames(3);
    EXPECT_EQ(aCalls, 1);
    EXPECT_EQ(bCalls, 0);
    EXPECT_EQ(groupCalls, 1);
    EXPECT_EQ(group.Count(), 0u);
}

TEST_F(ReactiveTest, AddToComponentEndsWhenItsObjectOrTheComponentIsDestroyed) {
    GameObject* go = scene->CreateGameObject("Owner");
    auto* owner = go->AddComponent<Starter>();
    auto* other = scene->CreateGameObject("Other")->AddComponent<Starter>();
    int ticks = 0, cleanups = 0, otherTicks = 0;
    Disposable every = Observable::EveryUpdate().Subscribe([&](const int64_t&) { ++ticks; }).AddTo(*owner);
    Disposable::Create([&] { ++cleanups; }).AddTo(*owner);
    Observable::EveryUpdate().Subscribe([&](const int64_t&) { ++otherTicks; }).AddTo(*other);
    Frames(2);
    EXPECT_EQ(ticks, 2);

    // Destroyed in its own Update: the stream's Update point comes later in the same frame.
    owner->onUpdate = [](Starter& self) { self.GetScene().Destroy(&self.gameObject()); };
    Frames(1);
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(every.IsDisposed());
    EXPECT_EQ(cleanups, 1);  // by the end of that frame

    // A component destroyed on its own, and a disposable added to a destroyed component.
    scene->Destroy(other);
    Disposable late = Disposable::Create([&] { ++cleanups; });
    late.AddTo(*other);
    EXPECT_EQ(cleanups, 2);
    Frames(2);
    EXPECT_EQ(otherTicks, 3);
}

TEST_F(ReactiveTest, ASubscriberDyingFirstIsNeverCalledBack) {
    GameObject* go = scene->CreateGameObject("Popup");
    auto* s = go->AddComponent<Starter>();
    int* counter = new int(0);
    // Captures the component; only its field group ends the subscription.
    Observable::EveryUpdate().Subscribe([s, counter](const int64_t&) { *counter += s->Enabled() ? 1 : 0; }).AddTo(s->disposable);
    Observable::Timer(5.0f).Subscribe([s](const int64_t&) { s->SetEnabled(false); }).AddTo(s->disposable);
    Frames(2);
    scene->Destroy(go);
    Frames(400);  // past the timer: the sanitizer catches any call into the freed component
    EXPECT_EQ(*counter, 3);  // the object lives on, marked, until the end of the next frame
    delete counter;
}

TEST_F(ReactiveTest, CompositeDisposableDisposesOnceAndEndsLateAdditionsAtOnce) {
    int ended = 0;
    {
        CompositeDisposable group;
        group.Add(Disposable::Create([&] { ++ended; }));
        group.Add(Disposable::Create([&] { ++ended; }));
        EXPECT_EQ(group.Count(), 2u);
        group.Clear();
        EXPECT_EQ(ended, 2);
        EXPECT_FALSE(group.IsDisposed());
        group.Add(Disposable::Create([&] { ++ended; }));
        EXPECT_EQ(group.Count(), 1u);
        group.Dispose();
        group.Dispose();
        EXPECT_EQ(ended, 3);
        group.Add(Disposable::Create([&] { ++ended; }));
        EXPECT_EQ(ended, 4);
        EXPECT_EQ(group.Count(), 0u);
    }
    {
        CompositeDisposable group;
        group.Add(Disposable::Create([&] { ++ended; }));
    }
    EXPECT_EQ(ended, 5);  // the group ends what it holds when it goes

    ScopedDisposable scoped(Disposable::Create([&] { ++ended; }));
    scoped.Set(Disposable::Create([&] { ended += 10; }));
    EXPECT_EQ(ended, 6);
    scoped.Reset();
    EXPECT_EQ(ended, 16);
    EXPECT_FALSE(scoped.IsRunning());
}

TEST_F(ReactiveTest, HandlesOutliveTheSceneAndThePropertySafely) {
    int ticks = 0;
    Disposable every = Observable::EveryUpdate().Subscribe([&](const int64_t&) { ++ticks; });
    Disposable timer = Observable::Timer(10.0f).Subscribe([&](const int64_t&) { ++ticks; });
    CompositeDisposable group;
    Observable::Interval(1.0f).Subscribe([&](const int64_t&) { ++ticks; }).AddTo(group);
    auto* owner = scene->CreateGameObject("O")->AddComponent<Starter>();
    Disposable owned = Observable::EveryUpdate().Subscribe([&](const int64_t&) { ++ticks; }).AddTo(*owner);
    Frames(1);
    EXPECT_EQ(ticks, 2);
    scene.reset();
    every.Dispose();
    timer.Dispose();
    owned.Dispose();
    group.Dispose();

    auto property = std::make_unique<ReactiveProperty<int>>(1);
    Disposable sub = property->Subscribe([&](const int&) { ++ticks; });
    property.reset();
    sub.Dispose();
    EXPECT_TRUE(sub.IsDisposed());

    // Without a scene a frame stream says so and never emits.
    Observable::EveryUpdate().Subscribe([&](const int64_t&) { ++ticks; });
    EXPECT_EQ(ticks, 3);  // the two frame streams' first frame and the property's replay
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "no current scene"));
}

TEST_F(ReactiveTest, AThrowingSubscriberIsLoggedAndTheOthersStillRun) {
    int calls = 0, others = 0;
    Observable::EveryUpdate().Subscribe([&](const int64_t&) {
        ++calls;
        throw std::runtime_error("tick failed");
    });
    Observable::EveryUpdate().Subscribe([&](const int64_t&) { ++others; });
    Frames(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(others, 2);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Observable.EveryUpdate: a subscriber threw: tick failed"));
}

// What a frame stream's tick holds goes as soon as the stream ends by itself, is disposed, or
// its scene goes, even while a handle to it lives on; a stream that ended reads as disposed.
TEST_F(ReactiveTest, AFrameStreamLetsGoOfItsTickWhenItEndsIsDisposedOrItsSceneGoes) {
    auto held = std::make_shared<int>(0);
    int calls = 0;
    Disposable ends = FrameStreams::Subscribe(
        FramePhase::Update, [held, &calls] { return ++calls < 2; }, "Test.Ends");
    Disposable disposed = FrameStreams::Subscribe(FramePhase::Update, [held] { return true; }, "Test.Disposed");
    Disposable outlives = FrameStreams::Subscribe(FramePhase::Timers, [held] { return true; }, "Test.Outlives");
    EXPECT_EQ(held.use_count(), 4);
    Frames(3);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(ends.IsDisposed());
    EXPECT_EQ(held.use_count(), 3);
    disposed.Dispose();
    EXPECT_EQ(held.use_count(), 2);
    EXPECT_FALSE(outlives.IsDisposed());
    scene.reset();
    EXPECT_EQ(held.use_count(), 1);
    outlives.Dispose();
    EXPECT_TRUE(outlives.IsDisposed());
}

// A restarted stream runs where a new stream would: after every stream made before its restart,
// never also from its earlier place, and not in the pass that restarted it; it keeps its tick
// over restarts, and once its scene is gone it cannot be restarted.
TEST_F(ReactiveTest, ARestartedFrameStreamGoesToTheEndOfItsLaneOnce) {
    FrameStreams* streams = FrameStreams::Of(scene.get());
    std::vector<char> order;
    FrameStreams::Restartable r;
    bool restartFromTick = false;
    r = streams->AddRestartable(FramePhase::Update, [&] {
        order.push_back('r');
        if (restartFromTick) {
            restartFromTick = false;
            r.handle.Dispose();
            EXPECT_TRUE(streams->Restart(r));
        }
        return true;
    }, "Test.Restartable");
    Disposable a = FrameStreams::Subscribe(FramePhase::Update, [&] { order.push_back('a'); return true; }, "Test.A");
    Frames(1);
    EXPECT_EQ(order, (std::vector<char>{'r', 'a'}));

    EXPECT_FALSE(streams->Restart(r));  // still running
    r.handle.Dispose();
    EXPECT_TRUE(r.handle.IsDisposed());
    Disposable b = FrameStreams::Subscribe(FramePhase::Update, [&] { order.push_back('b'); return true; }, "Test.B");
    ASSERT_TRUE(streams->Restart(r));
    EXPECT_FALSE(r.handle.IsDisposed());
    order.clear();
    Frames(1);
    EXPECT_EQ(order, (std::vector<char>{'a', 'b', 'r'}));
    EXPECT_EQ(streams->ActiveCount(FramePhase::Update), 3u);

    // Ended and restarted from inside its own tick: the new place is first called next frame.
    restartFromTick = true;
    order.clear();
    Frames(2);
    EXPECT_EQ(order, (std::vector<char>{'a', 'b', 'r', 'a', 'b', 'r'}));

    r.handle.Dispose();
    scene.reset();
    EXPECT_TRUE(r.handle.IsDisposed());
    scene = std::make_unique<Scene>();
    scene->MakeCurrent();
    EXPECT_FALSE(FrameStreams::Of(scene.get())->Restart(r));
}
