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
    // Backwards, so a callback may unregister itself without another due one being skipped.
    // A callback registered during the tick lands past the end and waits for the next one.
    for (size_t i = _timers.size(); i-- > 0;) {
        if (i >= _timers.size()) continue;
        auto fn = _timers[i].fn;
        if (fn) fn();
    }
}

void GlobalTimerTick::OnDestroy() {
    _disposable.Dispose();
    if (Instance.Get() == this || !Instance) Instance.Reset();
}
