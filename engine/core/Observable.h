#pragma once
// Frame streams, timers and intervals:
//
//   Observable::EveryUpdate().Subscribe([this](int64_t) { Tick(); }).AddTo(_disposable);
//   Observable::Timer(2.0f).Subscribe([this](int64_t) { Fire(); }).AddTo(*this);
//
// Frame streams belong to the scene current at subscription time. A subscriber that throws is
// logged and keeps its subscription.
#include <cstdint>

#include "engine/core/IObservable.h"

namespace engine {

class Observable {
public:
    // The frame count, once per frame at the Update point (after the components' Update).
    static IObservable<int64_t> EveryUpdate();
    // The frame count, once per fixed step (after the components' FixedUpdate).
    static IObservable<int64_t> EveryFixedUpdate();
    // One 0 at the timer point of the first frame whose game time (or real time) reaches the
    // subscription time plus the delay, within 1e-6 s, then completes. A zero or negative delay
    // fires at the next timer point, which is this frame's when it has not passed yet.
    static IObservable<int64_t> Timer(float seconds, bool realtime = false);
    // 0, 1, 2, ... at the timer point, the n-th once game time reaches the start plus n periods. A
    // frame longer than a period delivers every period it covered. A period of zero or less
    // delivers once per frame.
    static IObservable<int64_t> Interval(float seconds);
};

}  // namespace engine
