/*
 * Builds streams that register a callback with FrameStreams when an observer subscribes. The
 * callback returns true while more values may follow and false after the last one. Timer and
 * Interval read the clock at subscription rather than at creation, so two subscribers to one
 * stream can have different due times.
 */
#include "engine/core/Observable.h"

#include "engine/core/FrameStreams.h"
#include "engine/core/Log.h"

namespace engine {

IObservable<int64_t> Observable::EveryUpdate() {
    return IObservable<int64_t>([](Observer<int64_t> o) {
        return FrameStreams::Subscribe(
            FramePhase::Update,
            [o] {
                o.onNext(Time::FrameCount());
                return true;
            },
            "Observable.EveryUpdate");
    });
}

IObservable<int64_t> Observable::EveryFixedUpdate() {
    return IObservable<int64_t>([](Observer<int64_t> o) {
        return FrameStreams::Subscribe(
            FramePhase::FixedUpdate,
            [o] {
                o.onNext(Time::FrameCount());
                return true;
            },
            "Observable.EveryFixedUpdate");
    });
}

IObservable<int64_t> Observable::Timer(float seconds, bool realtime) {
    return IObservable<int64_t>([seconds, realtime](Observer<int64_t> o) {
        double start = realtime ? Time::UnscaledTime() : Time::GameTime();
        double due = start + double(seconds);
        return FrameStreams::Subscribe(
            FramePhase::Timers,
            [o = std::move(o), due, realtime] {
                double now = realtime ? Time::UnscaledTime() : Time::GameTime();
                // Epsilon absorbs rounding in the summed time: with a start of 10 and a delay of
                // 2, a frame that falls short of 12 by less than Epsilon still fires.
                if (now + Time::Epsilon < due) return true;
                o.onNext(0);
                if (o.onCompleted) o.onCompleted();
                return false;
            },
            "Observable.Timer");
    });
}

IObservable<int64_t> Observable::Interval(float seconds) {
    if (seconds <= 0.0f)
        Log::Warning("Observable.Interval: period {0} is not positive; the interval fires once per frame.", seconds);
    return IObservable<int64_t>([seconds](Observer<int64_t> o) {
        double start = Time::GameTime();
        // Held by pointer because captures are const inside the callback. With start 10 and period
        // 0.5, a frame at 11.2 delivers 0 and 1 (due at 10.5 and 11.0) and leaves 2 for 11.5. The
        // count advances before onNext runs, so a subscriber that throws does not get the same
        // number again.
        auto count = std::make_shared<int64_t>(0);
        return FrameStreams::Subscribe(
            FramePhase::Timers,
            [o, start, count, seconds] {
                if (seconds <= 0.0f) {
                    o.onNext((*count)++);
                    return true;
                }
                // Due times are multiples of the period from the start, so they do not drift.
                while (Time::GameTime() + Time::Epsilon >= start + double(seconds) * double(*count + 1))
                    o.onNext((*count)++);
                return true;
            },
            "Observable.Interval");
    });
}

}  // namespace engine
