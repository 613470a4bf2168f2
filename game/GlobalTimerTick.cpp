#include "GlobalTimerTick.h"

#include "engine/core/Reactive.h"
#include "engine/core/Time.h"

void GlobalTimerTick::Init() {
    Instance = engine::Handle<GlobalTimerTick>(this);
    StartTimer();
}

void GlobalTimerTick::StartTimer() {
    _disposable.Clear();
    _timerCountdown = globalTickInSeconds;
    engine::Observable::EveryUpdate().Subscribe([this](int64_t) { OnFrame(); }).AddTo(_disposable);
}

void GlobalTimerTick::OnFrame() {
    _timerCountdown -= engine::Time::DeltaTime();
    if (_timerCountdown <= 0.0f) {
        Tick();
        // The overshoot is not carried over.
        _timerCountdown = globalTickInSeconds;
    }
}

void GlobalTimerTick::Tick() {
    // Over a snapshot of the callbacks registered when the tick began, last registered first: a
    // callback unregistered during the tick (by itself or by another) is skipped, and one
    // registered during the tick waits for the next one.
    std::vector<uint64_t> snapshot;
    snapshot.reserve(_timers.size());
    for (const Timer& t : _timers) snapshot.push_back(t.id);
    for (size_t i = snapshot.size(); i-- > 0;) {
        std::function<void()> fn;
        for (const Timer& t : _timers)
            if (t.id == snapshot[i]) {
                fn = t.fn;
                break;
            }
        if (fn) fn();
    }
}

void GlobalTimerTick::OnDestroy() {
    _disposable.Dispose();
    if (Instance.Get() == this || !Instance) Instance.Reset();
}
