/*
 * Turns an absolute time into tween state. Goto clamps the time and hands it to the virtual Seek:
 * a property tween works out its loop and eased progress and applies them, while a sequence sweeps
 * its items and calls Goto on the child tweens. User callbacks run in the middle of this and may
 * kill the tween or its sequence, so the kill flags up the parent chain are read again after them.
 */
#include "engine/core/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::detail {

void CallTweenCallback(const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("{0} threw: {1}", what, e.what());
    } catch (...) {
        Log::Error("{0} threw an unknown exception", what);
    }
}

double TweenCore::Span() const {
    if (Infinite()) return std::numeric_limits<double>::infinity();
    return double(duration) * double(loops);
}

bool TweenCore::RootKilled() const {
    for (const TweenCore* c = this; c; c = c->parent)
        if (c->killed) return true;
    return false;
}

TweenCore* TweenCore::Root() {
    TweenCore* c = this;
    while (c->parent) c = c->parent;
    return c;
}

// A curve takes precedence over the ease, and an empty one means linear. Keys from 2 to 6 with u
// 0.25 sample the curve at 3.
float TweenCore::EaseAt(float u) const {
    if (curve) {
        if (curve->Empty()) return u;
        return curve->Evaluate(curve->StartTime() + u * (curve->EndTime() - curve->StartTime()));
    }
    return EvaluateEase(ease, u, easeOvershoot, easePeriod);
}

void TweenCore::Goto(double t) {
    if (gone || RootKilled()) return;
    if (!LinkAlive()) {
        gone = true;
        return;
    }
    const double span = Span();
    if (t < 0.0) t = 0.0;
    // Within the timers' epsilon of the end counts as the end, so summed frame times finish on time.
    if (!Infinite() && t + Time::Epsilon >= span) t = span;
    Seek(t);
    if (gone || RootKilled()) return;
    position = t;
    touched = true;
    CallTweenCallback(onUpdate, "Tween.OnUpdate");
    const bool end = !Infinite() && t >= span;
    // atEnd makes OnComplete fire once per arrival; moving off the end arms it again.
    if (end && !atEnd) {
        atEnd = true;
        if (!RootKilled()) CallTweenCallback(onComplete, "Tween.OnComplete");
    } else if (!end) {
        atEnd = false;
    }
}

void PropertyTween::Seek(double t) {
    if (!TargetAlive()) {
        gone = true;
        return;
    }
    // Start values are taken at the first seek, not at creation, so they reflect the state once
    // any delay has passed.
    if (!started) {
        if (!Startup()) {
            gone = true;
            return;
        }
        started = true;
    }
    int64_t loop = 0;
    float u = 1.0f;
    if (duration <= 0.0f) {
        loop = Infinite() ? 0 : loops - 1;
    } else if (!Infinite() && t >= Span()) {
        // At the exact end floor would give one loop too many: duration 2, 3 loops, t 6 is loop 2
        // at u 1, not loop 3 at 0.
        loop = loops - 1;
    } else {
        loop = int64_t(std::floor((t + Time::Epsilon) / double(duration)));
        double local = t - double(loop) * double(duration);
        u = float(std::clamp(local / double(duration), 0.0, 1.0));
    }
    // Mirrored before easing: duration 2, t 2.5 is loop 1 at u 0.25, eased at 0.75.
    const bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
    float e = EaseAt(backwards ? 1.0f - u : u);
    Apply(loopType == LoopType::Incremental ? float(loop) + e : e);
}

void SequenceCore::Add(Item item) {
    // upper_bound puts an item behind others with the same start, which keeps them in the order
    // added; Sweep relies on this sort.
    auto pos = std::upper_bound(items.begin(), items.end(), item.at, [](double at, const Item& i) { return at < i.at; });
    items.insert(pos, std::move(item));
}

// Maps time within the pass to eased item time. An odd Yoyo pass counts down: duration 4, local 1
// gives 3 before easing. It reads pass, so pass must match the local time given.
double SequenceCore::Timeline(double passLocal) const {
    const double d = duration;
    const bool forward = loopType != LoopType::Yoyo || pass % 2 == 0;
    double raw = forward ? passLocal : d - passLocal;
    if (d <= 0.0 || (!curve && ease == Ease::Linear)) return raw;
    return d * double(EaseAt(float(raw / d)));
}

void SequenceCore::Seek(double t) {
    const double d = duration;
    int64_t targetPass = 0;
    double targetLocal = 0.0;
    if (d <= 0.0) {
        targetPass = Infinite() ? 0 : loops - 1;
    } else if (!Infinite() && t >= Span()) {
        targetPass = loops - 1;
        targetLocal = d;
    } else {
        targetPass = int64_t(std::floor((t + Time::Epsilon) / d));
        targetLocal = std::clamp(t - double(targetPass) * d, 0.0, d);
    }
    if (!begun) {
        begun = true;
        pass = 0;
        local = 0.0;
        for (Item& i : items) i.fired = false;
    }
    // A frame far longer than the timeline skips whole passes rather than playing each.
    if (targetPass - pass > 1000) pass = targetPass - 1;
    // Finish each pass before the next so callbacks near its end still fire. From 1.5 to 4.5 with
    // duration 2: pass 0 runs to 2, pass 1 runs whole, pass 2 stops at 0.5.
    while (pass < targetPass && !RootKilled()) {
        MoveTo(d);
        ++pass;
        BeginPass(true);
    }
    while (pass > targetPass && !RootKilled()) {
        MoveTo(0.0);
        --pass;
        BeginPass(false);
    }
    if (!RootKilled()) MoveTo(targetLocal);
}

void SequenceCore::BeginPass(bool advancing) {
    for (Item& i : items) i.fired = false;
    if (loopType == LoopType::Yoyo) {
        // Yoyo turns round where it stands, so the children need no rewind.
        local = advancing ? 0.0 : double(duration);
        return;
    }
    if (advancing) {
        // Back to the start in reverse order, so that earlier tweens of a shared value win.
        for (size_t n = items.size(); n-- > 0;) {
            TweenCore* c = items[n].tween.get();
            if (c && c->touched && c->position != 0.0) c->Goto(0.0);
        }
        local = 0.0;
    } else {
        for (Item& i : items)
            if (i.tween && i.tween->touched) i.tween->Goto(i.tween->Span());
        local = double(duration);
    }
}

void SequenceCore::MoveTo(double newLocal) {
    double from = Timeline(local);
    double to = Timeline(newLocal);
    local = newLocal;
    Sweep(from, to);
}

void SequenceCore::Sweep(double from, double to) {
    const double eps = Time::Epsilon;
    // Equal times count as forward, so the first seek to 0 fires callbacks placed at 0.
    if (to >= from) {
        for (size_t n = 0; n < items.size(); ++n) {
            if (RootKilled()) return;
            Item& i = items[n];
            if (to + eps < i.at) break;  // sorted: nothing after it is reached either
            if (!i.tween) {
                if (!i.fired) {
                    i.fired = true;
                    CallTweenCallback(i.callback, "Sequence callback");
                }
                continue;
            }
            TweenCore& c = *i.tween;
            double target = std::clamp(to - i.at, 0.0, c.Span());
            // A child already at its target is skipped, so a finished one gets no OnUpdate each
            // frame.
            if (!c.touched || c.position != target) c.Goto(target);
        }
    } else {
        // Backwards in reverse order, so the earliest item writes a shared value last.
        for (size_t n = items.size(); n-- > 0;) {
            if (RootKilled()) return;
            Item& i = items[n];
            if (i.at > from + eps) continue;  // not reached in this pass
            if (!i.tween) {
                if (!i.fired && to - eps <= i.at) {
                    i.fired = true;
                    CallTweenCallback(i.callback, "Sequence callback");
                }
                continue;
            }
            TweenCore& c = *i.tween;
            double target = std::clamp(to - i.at, 0.0, c.Span());
            if (c.touched && c.position != target) c.Goto(target);
        }
    }
}

}  // namespace engine::detail
