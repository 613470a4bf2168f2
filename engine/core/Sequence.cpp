/*
 * Builds timelines of tweens, pauses and callbacks. Append, Join and Insert pick a start time and
 * hand it to InsertCore, which checks the child and takes it over; intervals and callbacks change
 * the core directly. Two values steer the building: duration, the end so far, where Append adds,
 * and lastInsert, where Join adds. The handle holds only a weak reference, so each builder locks
 * the core first and quietly does nothing once it is gone.
 */
#include "engine/core/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Tweens.h"

namespace engine {

using detail::TweenCore;

Sequence Sequence::Create() {
    Scene* scene = Scene::Current();
    if (!scene) {
        Log::Error("Sequence.Create: there is no current scene; the sequence does nothing.");
        return {};
    }
    return Create(*scene);
}

Sequence Sequence::Create(Scene& scene) {
    auto core = std::make_shared<detail::SequenceCore>();
    Tweens& tweens = Tweens::Of(scene);
    auto registered = tweens.Register(core);
    core->ease = Ease::Linear;
    return Sequence(registered);
}

// Takes an unstarted tween into the timeline. A refused child is left unchanged and the chain goes
// on, so a caller learns of a refusal only from the log.
Sequence& Sequence::InsertCore(double at, const std::weak_ptr<detail::TweenCore>& childWeak, const char* what) {
    auto seq = std::static_pointer_cast<detail::SequenceCore>(_core.lock());
    if (!seq) return *this;
    auto child = childWeak.lock();
    if (seq->touched || seq->killed) {
        Log::Warning("Sequence.{0}: the sequence has started or was killed; nothing is added.", what);
        return *this;
    }
    if (!child) {
        Log::Warning("Sequence.{0}: the tween is empty, finished or killed; nothing is added.", what);
        return *this;
    }
    bool cycle = false;
    // Walks from this sequence up through its parents, which catches a sequence put into itself or
    // into one nested inside it.
    for (TweenCore* p = seq.get(); p; p = p->parent) cycle |= p == child.get();
    if (cycle || child->parent || child->touched || child->killed || child->manager != seq->manager) {
        Log::Warning("Sequence.{0}: the tween has started, is in a sequence already or belongs to another scene; "
                     "nothing is added.",
                     what);
        return *this;
    }
    if (child->Infinite()) {
        Log::Warning("Sequence.{0}: a tween looping for ever plays once inside a sequence.", what);
        child->loops = 1;
    }
    if (at < 0.0) at = 0.0;
    // The child's delay becomes part of its start and is then cleared, so it is not counted twice.
    // With duration 2, appending a tween of delay 0.5 and span 1 gives start 2.5 and a new
    // duration of 3.5; a following Join begins at 2.5.
    double start = at + double(child->delay);
    child->delay = 0.0f;
    child->parent = seq.get();
    seq->lastInsert = start;
    seq->duration = float(std::max(double(seq->duration), start + child->Span()));
    detail::SequenceCore::Item item;
    item.at = start;
    item.tween = child;
    seq->Add(std::move(item));
    return *this;
}

Sequence& Sequence::Append(const Tween& t) {
    auto seq = _core.lock();
    return InsertCore(seq ? double(seq->duration) : 0.0, t._core, "Append");
}
Sequence& Sequence::Append(const Sequence& s) { return Append(Tween(s)); }

Sequence& Sequence::Join(const Tween& t) {
    auto seq = std::static_pointer_cast<detail::SequenceCore>(_core.lock());
    return InsertCore(seq ? seq->lastInsert : 0.0, t._core, "Join");
}
Sequence& Sequence::Join(const Sequence& s) { return Join(Tween(s)); }

// With 0.0 as the first argument, max yields 0.0 for NaN as well as for negative times.
Sequence& Sequence::Insert(float at, const Tween& t) { return InsertCore(std::max(0.0, double(at)), t._core, "Insert"); }
Sequence& Sequence::Insert(float at, const Sequence& s) { return Insert(at, Tween(s)); }

Sequence& Sequence::AppendInterval(float seconds) {
    auto seq = std::static_pointer_cast<detail::SequenceCore>(_core.lock());
    if (!seq) return *this;
    if (seq->touched) {
        Log::Warning("Sequence.AppendInterval: the sequence has started; nothing is added.");
        return *this;
    }
    if (seconds < 0.0f || !std::isfinite(seconds)) {
        Log::Warning("Sequence.AppendInterval: interval {0} is not a non-negative number; nothing is added.", seconds);
        return *this;
    }
    // Taken before the duration grows, so a Join after the interval starts together with it: from
    // duration 2, an interval of 0.5 leaves lastInsert at 2 and duration at 2.5.
    seq->lastInsert = seq->duration;
    seq->duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto seq = _core.lock();
    return InsertCallback(seq ? seq->duration : 0.0f, std::move(callback));
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    auto seq = std::static_pointer_cast<detail::SequenceCore>(_core.lock());
    if (!seq) return *this;
    if (seq->touched) {
        Log::Warning("Sequence.InsertCallback: the sequence has started; nothing is added.");
        return *this;
    }
    if (at < 0.0f || !std::isfinite(at)) at = 0.0f;
    seq->lastInsert = at;
    // A callback takes no time itself, but one placed past the end stretches the timeline to reach
    // it: at 3 in a timeline of 2 the duration becomes 3.
    seq->duration = std::max(seq->duration, at);
    detail::SequenceCore::Item item;
    item.at = at;
    item.callback = std::move(callback);
    seq->Add(std::move(item));
    return *this;
}

}  // namespace engine
