#pragma once
// Tweens: values, transform poses and jump arcs animated over time, with easings, loops and
// sequences. A tween starts by itself: it takes its start values on its first advance (the frame
// after the one it was made in, or when its sequence reaches it) and advances at the frame's
// tween point by the scaled frame time (or the real one with SetUpdate(true)).
//
//   _tween = Tween::Scale(model, glm::vec3(1.0f), 0.5f).SetEase(Ease::OutBack).SetLink(gameObject());
//   Sequence s = Sequence::Create();   // Sequence.h
//   s.AppendInterval(0.1f).Append(Tween::Scale(t, end, 0.25f)).Join(Tween::RotateLocalQuaternion(t, {}, 0.25f));
//   s.OnComplete([this] { Hide(); });
//
// Handles are weak: once a tween has finished or was killed, or its scene is gone, every call on
// its handle does nothing and IsActive() is false. A tween whose transform is destroyed stops
// without completing; SetLink kills it when the linked object is destroyed.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <memory>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Ease.h"
#include "engine/core/TweenCore.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

enum class RotateMode {
    Fast,           // the shortest way to the end rotation
    FastBeyond360,  // through the euler angles as given, so 360 is a full turn
};

// What every tween handle offers; the chainable setters live in TweenChain.
class TweenHandle {
public:
    // True until the tween has finished or was killed (or its target went away).
    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds played, delay excluded; with includeLoops false, within the current loop.
    float Elapsed(bool includeLoops = true) const;
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    // Stops the tween where it is; with complete, first sends it to its end (see Complete).
    void Kill(bool complete = false);
    // Sends the tween to its end at once, fires OnComplete and kills it. Does nothing to a tween
    // that loops for ever. Not for tweens inside a sequence: they belong to it.
    void Complete();

protected:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<detail::TweenCore> core) : _core(std::move(core)) {}

    void DoSetEase(Ease ease, float overshootOrAmplitude, float period);
    void DoSetEase(const AnimationCurve& curve);
    void DoSetLoops(int loops, const LoopType* type);
    void DoSetDelay(float seconds);
    void DoSetUpdate(bool unscaled);
    void DoSetLink(GameObject& object);
    void DoSetRelative(bool relative);
    void DoSetTarget(const void* target);
    void DoOnUpdate(std::function<void()> fn);
    void DoOnComplete(std::function<void()> fn);
    void DoPlay(bool play);

    friend class Sequence;
    std::weak_ptr<detail::TweenCore> _core;
};

template <class Self>
class TweenChain : public TweenHandle {
public:
    Self& SetEase(Ease ease) { return DoEase(ease, 0.0f, 0.0f); }
    // Back's overshoot, or Elastic's amplitude and period.
    Self& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f) {
        return DoEase(ease, overshootOrAmplitude, period);
    }
    // Progress runs through the curve from its first key's time to its last.
    Self& SetEase(const AnimationCurve& curve) {
        DoSetEase(curve);
        return self();
    }
    // loops: how many times it plays (-1 for ever); the loop type is the scene's default one.
    Self& SetLoops(int loops) {
        DoSetLoops(loops, nullptr);
        return self();
    }
    Self& SetLoops(int loops, LoopType type) {
        DoSetLoops(loops, &type);
        return self();
    }
    // A wait before the first loop only.
    Self& SetDelay(float seconds) {
        DoSetDelay(seconds);
        return self();
    }
    // True: advance by real time, ignoring the time scale.
    Self& SetUpdate(bool unscaled) {
        DoSetUpdate(unscaled);
        return self();
    }
    // Destroying the object kills the tween (without completing it).
    Self& SetLink(GameObject& object) {
        DoSetLink(object);
        return self();
    }
    // The end value is taken as an offset from the start value.
    Self& SetRelative(bool relative = true) {
        DoSetRelative(relative);
        return self();
    }
    // The key Tweens::Kill(target) finds it by; transform tweens have their transform.
    Self& SetTarget(const void* target) {
        DoSetTarget(target);
        return self();
    }
    Self& OnUpdate(std::function<void()> fn) {
        DoOnUpdate(std::move(fn));
        return self();
    }
    Self& OnComplete(std::function<void()> fn) {
        DoOnComplete(std::move(fn));
        return self();
    }
    Self& Pause() {
        DoPlay(false);
        return self();
    }
    Self& Play() {
        DoPlay(true);
        return self();
    }

protected:
    using TweenHandle::TweenHandle;

private:
    Self& self() { return static_cast<Self&>(*this); }
    Self& DoEase(Ease ease, float a, float p) {
        DoSetEase(ease, a, p);
        return self();
    }
};

class Tween : public TweenChain<Tween> {
public:
    Tween() = default;  // empty: every call does nothing

    // Values through a getter and a setter (the start value is read on the first advance).
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    static Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 to, float duration);
    static Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 to, float duration);
    static Tween To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 to, float duration);
    // Values from a given start, handed to onValue (colours are vec4).
    static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
    static Tween Value(glm::vec2 from, glm::vec2 to, float duration, std::function<void(glm::vec2)> onValue);
    static Tween Value(glm::vec3 from, glm::vec3 to, float duration, std::function<void(glm::vec3)> onValue);
    static Tween Value(glm::vec4 from, glm::vec4 to, float duration, std::function<void(glm::vec4)> onValue);

    static Tween Move(Transform& transform, glm::vec3 to, float duration);
    static Tween MoveLocal(Transform& transform, glm::vec3 to, float duration);
    static Tween MoveY(Transform& transform, float y, float duration);
    static Tween MoveLocalY(Transform& transform, float y, float duration);
    static Tween Scale(Transform& transform, glm::vec3 to, float duration);
    static Tween Scale(Transform& transform, float to, float duration);
    static Tween Rotate(Transform& transform, glm::vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
    static Tween RotateLocal(Transform& transform, glm::vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
    static Tween RotateQuaternion(Transform& transform, glm::quat to, float duration);
    static Tween RotateLocalQuaternion(Transform& transform, glm::quat to, float duration);
    // Arcs to the end point: numJumps hops of jumpPower height over the whole duration, the
    // height added to a straight line, so the tween lands exactly on the end point.
    static Tween Jump(Transform& transform, glm::vec3 to, float jumpPower, int numJumps, float duration);
    static Tween LocalJump(Transform& transform, glm::vec3 to, float jumpPower, int numJumps, float duration);

    // Engine use: a handle to a registered tween.
    static Tween FromCore(const std::shared_ptr<detail::TweenCore>& core);

private:
    friend class Sequence;
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : TweenChain(std::move(core)) {}
};

}  // namespace engine

// Sequences come with tweens.
#include "engine/core/Sequence.h"
