/*
 * Builds the tweens that animate values and transforms, and carries out what their handles ask. A
 * factory fills a core with its end value and options, checks the duration and registers the core
 * with a scene's runner, and the caller gets a weak handle. Startup later reads the start value
 * and settles the end, and Apply then writes the pose or value for a given progress k. Options
 * such as a relative end are therefore read at Startup, not when the tween is made. Handle calls
 * lock the weak pointer first and do nothing once the core is gone.
 */
#include "engine/core/Tween.h"

#include <glm/ext/quaternion_common.hpp>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Tweens.h"

namespace engine {

namespace {
using detail::TweenCore;

// Progress outside [0, 1] is not clamped, so easings that overshoot carry on past the ends: from 2
// to 10 at k = 1.1 gives 10.8.
template <class T>
T LerpExact(const T& a, const T& b, float k) {
    // The end points are returned as given, so a finished tween lands exactly on its end value.
    if (k == 1.0f) return b;
    if (k == 0.0f) return a;
    return a + (b - a) * k;
}

// Serves both To and Value: To supplies a getter, while Value leaves it empty and fills in from
// itself.
template <class T>
class ValueTween final : public detail::PropertyTween {
public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T from{};
    T to{};

protected:
    bool Startup() override {
        // Without a getter, from keeps the value the factory stored.
        if (getter) from = getter();
        // The offset in to is replaced by the absolute end, so running Startup a second time would
        // add the start value again.
        if (relative) to = from + to;
        return true;
    }
    void Apply(float k) override {
        if (setter) setter(LerpExact(from, to, k));
    }
};

// Base of the tweens that drive a transform. Startup and Apply use the raw pointer without
// checking it, so TargetAlive has to hold before either is called.
class TransformTween : public detail::PropertyTween {
public:
    Handle<GameObject> object;
    Transform* transform = nullptr;  // valid while object is

protected:
    bool TargetAlive() const override { return bool(object); }
};

// Moves all three axes or a single one, in local or world space. World positions are written as
// such on each Apply, so the path does not follow a parent that moves meanwhile.
class MoveTween final : public TransformTween {
public:
    bool local = false;
    // Otherwise an index into the vector, so 1 is y; axisTo is then the end value and the to given
    // by the factory is overwritten.
    int axis = -1;  // -1: all three
    glm::vec3 from{0.0f}, to{0.0f};
    float axisTo = 0.0f;

protected:
    glm::vec3 Current() const { return local ? transform->LocalPosition() : transform->Position(); }
    bool Startup() override {
        from = Current();
        if (axis < 0) {
            if (relative) to = from + to;
        } else {
            // Only the chosen component differs from the start: from (1, 2, 3) with axis 1 and
            // axisTo 5, to becomes (1, 5, 3), or (1, 7, 3) when relative.
            to = from;
            to[axis] = relative ? from[axis] + axisTo : axisTo;
        }
        return true;
    }
    void Apply(float k) override {
        glm::vec3 p;
        if (axis < 0) {
            p = LerpExact(from, to, k);
        } else {
            // Only the one axis is animated; the others stay wherever something else puts them.
            p = Current();
            // Since the other components were just read back, tweens on different axes can run on
            // one transform together.
            p[axis] = LerpExact(from[axis], to[axis], k);
        }
        if (local)
            transform->SetLocalPosition(p);
        else
            transform->SetPosition(p);
    }
};

// Works on the local scale only; a relative end is added to the start scale, not multiplied with
// it.
class ScaleTween final : public TransformTween {
public:
    glm::vec3 from{1.0f}, to{1.0f};

protected:
    bool Startup() override {
        from = transform->LocalScale();
        if (relative) to = from + to;
        return true;
    }
    void Apply(float k) override { transform->SetLocalScale(LerpExact(from, to, k)); }
};

// Turns either by slerp between two quaternions or, for FastBeyond360, by interpolating euler
// angles. Both forms of the end are prepared in Startup.
class RotateTween final : public TransformTween {
public:
    bool local = false;
    RotateMode mode = RotateMode::Fast;
    bool byQuaternion = false;
    glm::vec3 toEuler{0.0f};
    glm::quat toQuat{1.0f, 0.0f, 0.0f, 0.0f};

protected:
    bool Startup() override {
        _fromQuat = local ? transform->LocalRotation() : transform->Rotation();
        // The angles come back in [0, 360), which decides the way FastBeyond360 goes: from 350 to
        // 10 it sweeps back through 340 degrees, where Fast turns only 20.
        _fromEuler = QuatToEuler(_fromQuat);
        if (byQuaternion) {
            // Multiplying on the right applies the offset about the object's own axes as they
            // stand at the start.
            _endQuat = relative ? _fromQuat * toQuat : toQuat;
        } else {
            _endEuler = relative ? _fromEuler + toEuler : toEuler;
            // A quaternion cannot hold full turns: a relative 360 about one axis ends at the start
            // orientation, so Fast shows no motion and only FastBeyond360 spins.
            _endQuat = EulerToQuat(_endEuler);
        }
        return true;
    }
    void Apply(float k) override {
        glm::quat q;
        // The mode counts only for euler ends; a quaternion end is always reached by slerp.
        if (!byQuaternion && mode == RotateMode::FastBeyond360)
            q = k == 1.0f ? _endQuat : EulerToQuat(LerpExact(_fromEuler, _endEuler, k));
        else if (k == 1.0f)
            q = _endQuat;
        else if (k == 0.0f)
            q = _fromQuat;
        else
            q = glm::slerp(_fromQuat, _endQuat, k);  // beyond [0, 1] it goes on along the same arc
        if (local)
            transform->SetLocalRotation(q);
        else
            transform->SetRotation(q);
    }

private:
    glm::quat _fromQuat{1.0f, 0.0f, 0.0f, 0.0f}, _endQuat{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _fromEuler{0.0f}, _endEuler{0.0f};
};

// Moves along a straight line and adds a hop height to y, in local or world space.
class JumpTween final : public TransformTween {
public:
    bool local = false;
    glm::vec3 from{0.0f}, to{0.0f};
    float power = 0.0f;
    int jumps = 1;

protected:
    bool Startup() override {
        from = local ? transform->LocalPosition() : transform->Position();
        if (relative) to = from + to;
        return true;
    }
    void Apply(float k) override {
        glm::vec3 p = LerpExact(from, to, k);
        if (k != 1.0f) {
            // Each hop is a parabola over its share of the progress, peaking at the jump power.
            float hops = k * float(jumps);
            // The fraction of the current hop, in [0, 1) even for negative progress. With 2 jumps
            // and power 3, k = 0.25 gives q = 0.5 and the full height of 3, while k = 0.5 gives q
            // = 0, a landing between hops.
            float q = hops - std::floor(hops);
            p.y += power * 4.0f * q * (1.0f - q);
        }
        if (local)
            transform->SetLocalPosition(p);
        else
            transform->SetPosition(p);
    }
};

// Negative, infinite and NaN durations become 0. NaN needs the isfinite test, because comparing it
// with 0 is false.
float CheckedDuration(float duration, const char* method) {
    if (duration < 0.0f || !std::isfinite(duration)) {
        Log::Warning("Tween.{0}: duration {1} is not a non-negative number; using 0.", method, duration);
        return 0.0f;
    }
    return duration;
}

// Common last step of the factories. The duration is set before the core is registered, and method
// only names the caller in the warning. The returned handle is weak, so it does not keep the tween
// alive.
Tween Start(Tweens& tweens, std::shared_ptr<TweenCore> core, float duration, const char* method) {
    core->duration = CheckedDuration(duration, method);
    return Tween::FromCore(tweens.Register(std::move(core)));
}

// Runs on the current scene's runner, since a getter and setter name no scene. Without one the
// result is an empty Tween, on which chained setters can still be called and do nothing.
template <class T>
Tween MakeTo(std::function<T()> getter, std::function<void(T)> setter, T to, float duration) {
    Tweens* tweens = Tweens::Current();
    if (!tweens) {
        Log::Error("Tween.To: there is no current scene; nothing is animated.");
        return {};
    }
    auto core = std::make_shared<ValueTween<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->to = to;
    return Start(*tweens, std::move(core), duration, "To");
}

// As MakeTo, but from is given and no getter is set. A relative tween still adds it: from 2 to 3
// ends at 5.
template <class T>
Tween MakeValue(T from, T to, float duration, std::function<void(T)> onValue) {
    Tweens* tweens = Tweens::Current();
    if (!tweens) {
        Log::Error("Tween.Value: there is no current scene; nothing is animated.");
        return {};
    }
    auto core = std::make_shared<ValueTween<T>>();
    core->from = from;
    core->to = to;
    core->setter = std::move(onValue);
    return Start(*tweens, std::move(core), duration, "Value");
}

// Makes a transform tween of the wanted type. The handle and the pointer must name the same
// object, as one vouches for the other; the transform also becomes the key for killing by target.
template <class C>
std::shared_ptr<C> ForTransform(Transform& transform) {
    auto core = std::make_shared<C>();
    core->object = Handle<GameObject>(&transform.gameObject());
    core->transform = &transform;
    core->target = &transform;
    return core;
}

// Transform tweens run with the scene that holds their object, which need not be the current one.
Tweens& RunnerOf(Transform& transform) { return Tweens::Of(transform.gameObject().GetScene()); }
}  // namespace

Tween Tween::FromCore(const std::shared_ptr<detail::TweenCore>& core) { return Tween(core); }

Tween Tween::To(std::function<float()> g, std::function<void(float)> s, float to, float d) { return MakeTo(std::move(g), std::move(s), to, d); }
Tween Tween::To(std::function<glm::vec2()> g, std::function<void(glm::vec2)> s, glm::vec2 to, float d) { return MakeTo(std::move(g), std::move(s), to, d); }
Tween Tween::To(std::function<glm::vec3()> g, std::function<void(glm::vec3)> s, glm::vec3 to, float d) { return MakeTo(std::move(g), std::move(s), to, d); }
Tween Tween::To(std::function<glm::vec4()> g, std::function<void(glm::vec4)> s, glm::vec4 to, float d) { return MakeTo(std::move(g), std::move(s), to, d); }
Tween Tween::Value(float from, float to, float d, std::function<void(float)> f) { return MakeValue(from, to, d, std::move(f)); }
Tween Tween::Value(glm::vec2 from, glm::vec2 to, float d, std::function<void(glm::vec2)> f) { return MakeValue(from, to, d, std::move(f)); }
Tween Tween::Value(glm::vec3 from, glm::vec3 to, float d, std::function<void(glm::vec3)> f) { return MakeValue(from, to, d, std::move(f)); }
Tween Tween::Value(glm::vec4 from, glm::vec4 to, float d, std::function<void(glm::vec4)> f) { return MakeValue(from, to, d, std::move(f)); }

namespace {
// With axis -1 the end is to and y is ignored; with another axis it is y and to is ignored.
Tween MakeMove(Transform& t, glm::vec3 to, float y, int axis, bool local, float d, const char* method) {
    auto core = ForTransform<MoveTween>(t);
    core->local = local;
    core->axis = axis;
    core->to = to;
    core->axisTo = y;
    return Start(RunnerOf(t), std::move(core), d, method);
}
// byQuat picks which of euler and q is the end; the other is stored but not used.
Tween MakeRotate(Transform& t, glm::vec3 euler, glm::quat q, bool byQuat, bool local, RotateMode mode, float d,
                 const char* method) {
    auto core = ForTransform<RotateTween>(t);
    core->local = local;
    core->mode = mode;
    core->byQuaternion = byQuat;
    core->toEuler = euler;
    core->toQuat = q;
    return Start(RunnerOf(t), std::move(core), d, method);
}
Tween MakeJump(Transform& t, glm::vec3 to, float power, int jumps, float d, bool local, const char* method) {
    // With 0 hops the height would stay zero and the arc would be a plain line.
    if (jumps < 1) {
        Log::Warning("Tween.{0}: numJumps {1} is less than 1; using 1.", method, jumps);
        jumps = 1;
    }
    auto core = ForTransform<JumpTween>(t);
    core->local = local;
    core->to = to;
    core->power = power;
    core->jumps = jumps;
    return Start(RunnerOf(t), std::move(core), d, method);
}
}  // namespace

Tween Tween::Move(Transform& t, glm::vec3 to, float d) { return MakeMove(t, to, 0.0f, -1, false, d, "Move"); }
Tween Tween::MoveLocal(Transform& t, glm::vec3 to, float d) { return MakeMove(t, to, 0.0f, -1, true, d, "MoveLocal"); }
Tween Tween::MoveY(Transform& t, float y, float d) { return MakeMove(t, glm::vec3(0.0f), y, 1, false, d, "MoveY"); }
Tween Tween::MoveLocalY(Transform& t, float y, float d) { return MakeMove(t, glm::vec3(0.0f), y, 1, true, d, "MoveLocalY"); }

Tween Tween::Scale(Transform& t, glm::vec3 to, float d) {
    auto core = ForTransform<ScaleTween>(t);
    core->to = to;
    return Start(RunnerOf(t), std::move(core), d, "Scale");
}
Tween Tween::Scale(Transform& t, float to, float d) { return Scale(t, glm::vec3(to), d); }

// The empty quaternion here is only a filler, as byQuat is false.
Tween Tween::Rotate(Transform& t, glm::vec3 e, float d, RotateMode m) { return MakeRotate(t, e, {}, false, false, m, d, "Rotate"); }
Tween Tween::RotateLocal(Transform& t, glm::vec3 e, float d, RotateMode m) { return MakeRotate(t, e, {}, false, true, m, d, "RotateLocal"); }
Tween Tween::RotateQuaternion(Transform& t, glm::quat q, float d) {
    return MakeRotate(t, glm::vec3(0.0f), q, true, false, RotateMode::Fast, d, "RotateQuaternion");
}
Tween Tween::RotateLocalQuaternion(Transform& t, glm::quat q, float d) {
    return MakeRotate(t, glm::vec3(0.0f), q, true, true, RotateMode::Fast, d, "RotateLocalQuaternion");
}

Tween Tween::Jump(Transform& t, glm::vec3 to, float p, int n, float d) { return MakeJump(t, to, p, n, d, false, "Jump"); }
Tween Tween::LocalJump(Transform& t, glm::vec3 to, float p, int n, float d) { return MakeJump(t, to, p, n, d, true, "LocalJump"); }

// Handle operations.

bool TweenHandle::IsActive() const {
    auto c = _core.lock();
    return c && !c->RootKilled() && !c->Root()->gone;
}

bool TweenHandle::IsPlaying() const {
    auto c = _core.lock();
    if (!c || !IsActive()) return false;
    // A pause anywhere up the chain of sequences holds this tween too, so each level must be
    // playing.
    for (const TweenCore* p = c.get(); p; p = p->parent)
        if (!p->playing) return false;
    return true;
}

float TweenHandle::Elapsed(bool includeLoops) const {
    auto c = _core.lock();
    if (!c) return 0.0f;
    // A zero duration has no loop to measure within and would make fmod divide by zero.
    if (includeLoops || c->duration <= 0.0f) return includeLoops ? float(c->position) : 0.0f;
    double within = std::fmod(c->position, double(c->duration));
    // At the end of the last loop the remainder would be 0 instead of a full loop: with duration
    // 2, position 5 gives 1, but a finished position 4 must give 2.
    if (c->atEnd) within = c->duration;
    return float(within);
}

float TweenHandle::Duration(bool includeLoops) const {
    auto c = _core.lock();
    if (!c) return 0.0f;
    return includeLoops ? float(c->Span()) : c->duration;
}

int TweenHandle::CompletedLoops() const {
    auto c = _core.lock();
    // Division by a zero duration is avoided: such a tween has completed no loops until it is at
    // its end, then all of them.
    if (!c || c->duration <= 0.0f) return c && c->atEnd ? c->loops : 0;
    if (c->atEnd) return c->loops;
    // The epsilon counts a loop as done when rounding leaves the position just short of its
    // boundary. With duration 0.5, position 1.25 gives 2.
    return int(std::floor((c->position + Time::Epsilon) / double(c->duration)));
}

void TweenHandle::Kill(bool complete) {
    auto c = _core.lock();
    if (!c || c->killed) return;
    if (c->parent) {
        Log::Warning("Tween.Kill: the tween belongs to a sequence; kill the sequence instead.");
        return;
    }
    // Completion comes before the killed mark, and the mark is set whatever completion did, so a
    // tween that loops for ever is stopped too. The locked pointer keeps the core alive
    // throughout.
    if (complete) Tweens::CompleteNow(*c);
    c->killed = true;
}

void TweenHandle::Complete() {
    auto c = _core.lock();
    if (!c || c->killed) return;
    if (c->parent) {
        Log::Warning("Tween.Complete: the tween belongs to a sequence; complete the sequence instead.");
        return;
    }
    Tweens::CompleteNow(*c);
}

namespace {
// Timing may change only before the tween is placed in a sequence or has started.
bool TimingLocked(const TweenCore& c, const char* method) {
    if (c.parent) {
        Log::Warning("Tween.{0}: the tween already belongs to a sequence; its timing is left as it was.", method);
        return true;
    }
    return false;
}
}  // namespace

void TweenHandle::DoSetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (auto c = _core.lock()) {
        c->ease = ease;
        c->easeOvershoot = overshootOrAmplitude;
        c->easePeriod = period;
        // Drops a curve set earlier, so the named ease is the one left in force.
        c->curve.reset();
    }
}

void TweenHandle::DoSetEase(const AnimationCurve& curve) {
    auto c = _core.lock();
    if (!c) return;
    // Progress is spread over the curve's time span, so a curve with one key, or with all keys at
    // one time, cannot be used.
    if (curve.Empty() || curve.EndTime() <= curve.StartTime()) {
        Log::Warning("Tween.SetEase: the curve has {0} keys and no time span; the ease is left as it was.",
                     curve.Keys().size());
        return;
    }
    // The tween keeps its own copy, so the caller may change or destroy the curve afterwards.
    c->curve = std::make_shared<AnimationCurve>(curve);
}

void TweenHandle::DoSetLoops(int loops, const LoopType* type) {
    auto c = _core.lock();
    if (!c || TimingLocked(*c, "SetLoops")) return;
    // Any negative count means for ever and is stored as -1; 0 plays once, like 1.
    c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    // Without a given type the scene's default is taken at this moment; a core with no manager
    // keeps the type it has.
    if (type)
        c->loopType = *type;
    else if (c->manager)
        c->loopType = c->manager->Defaults().loopType;
}

void TweenHandle::DoSetDelay(float seconds) {
    auto c = _core.lock();
    if (!c || TimingLocked(*c, "SetDelay")) return;
    if (seconds < 0.0f || !std::isfinite(seconds)) {
        Log::Warning("Tween.SetDelay: delay {0} is not a non-negative number; using 0.", seconds);
        seconds = 0.0f;
    }
    c->delay = seconds;
}

void TweenHandle::DoSetUpdate(bool unscaled) {
    if (auto c = _core.lock()) c->unscaled = unscaled;
}

void TweenHandle::DoSetLink(GameObject& object) {
    // Only the id is stored, so the link holds no pointer to an object that may be destroyed
    // first.
    if (auto c = _core.lock()) c->link = object.GetObjectId();
}

void TweenHandle::DoSetRelative(bool relative) {
    // The tweens here read this in Startup only; changing it afterwards does not move their end.
    if (auto c = _core.lock()) c->relative = relative;
}

void TweenHandle::DoSetTarget(const void* target) {
    if (auto c = _core.lock()) c->target = target;
}

void TweenHandle::DoOnUpdate(std::function<void()> fn) {
    // Replaces an earlier callback instead of adding to it, as DoOnComplete does.
    if (auto c = _core.lock()) c->onUpdate = std::move(fn);
}

void TweenHandle::DoOnComplete(std::function<void()> fn) {
    if (auto c = _core.lock()) c->onComplete = std::move(fn);
}

void TweenHandle::DoPlay(bool play) {
    // Changes this tween's own flag only; one nested in a paused sequence stays held after Play.
    if (auto c = _core.lock()) c->playing = play;
}

}  // namespace engine
