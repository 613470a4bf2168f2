#pragma once
// Inner workings of the tweens, shared by Tween.cpp and Tweens.cpp; game code uses Tween.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Ease.h"
#include "engine/core/Object.h"

namespace engine {

enum class LoopType {
    Restart,      // each loop starts again from the start value
    Yoyo,         // every second loop runs backwards
    Incremental,  // each loop goes on from where the previous one ended
};

class Tweens;

namespace detail {

// Calls a user callback, logging what it throws with its origin.
void CallTweenCallback(const std::function<void()>& fn, const char* what);

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Settings.
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float easeOvershoot = 0.0f;  // 0: the ease's default
    float easePeriod = 0.0f;
    std::shared_ptr<const AnimationCurve> curve;
    bool unscaled = false;
    bool relative = false;
    ObjectId link{};  // slot 0: not linked
    const void* target = nullptr;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    // State.
    Tweens* manager = nullptr;
    TweenCore* parent = nullptr;  // the sequence that owns it
    int64_t createdFrame = 0;
    bool playing = true;
    bool killed = false;
    bool gone = false;       // its target or link went away: it stops without completing
    bool started = false;    // start values taken
    bool touched = false;    // placed on its timeline at least once
    bool atEnd = false;      // at the end of its last loop
    bool inUpdate = false;   // being advanced by the manager
    bool completeRequested = false;
    double elapsed = 0.0;    // top level: time advanced since creation, delay included
    double position = 0.0;   // within [0, Span()], delay excluded

    bool Infinite() const { return loops < 0; }
    double Span() const;
    bool RootKilled() const;
    TweenCore* Root();
    bool LinkAlive() const { return link.slot == 0 || ObjectRegistry::Get(link) != nullptr; }

    // Puts the tween at position t of its timeline; fires OnUpdate, and OnComplete on arriving at
    // the end.
    void Goto(double t);

protected:
    virtual void Seek(double t) = 0;
    float EaseAt(float u) const;
};

// Tweens of one value (a number, a vector, a transform's pose).
class PropertyTween : public TweenCore {
protected:
    void Seek(double t) override;
    // Takes the start values; false when the target is gone.
    virtual bool Startup() = 0;
    // k: eased progress, plus the finished loops for incremental loops.
    virtual void Apply(float k) = 0;
    virtual bool TargetAlive() const { return true; }
};

class SequenceCore : public TweenCore {
public:
    struct Item {
        double at = 0.0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        bool fired = false;
    };
    std::vector<Item> items;  // by start time, then in the order added
    double lastInsert = 0.0;
    bool begun = false;
    int64_t pass = 0;
    double local = 0.0;  // time within the current pass

    void Add(Item item);

protected:
    void Seek(double t) override;

private:
    double Timeline(double passLocal) const;
    void BeginPass(bool advancing);
    void MoveTo(double newLocal);
    void Sweep(double from, double to);
};

}  // namespace detail
}  // namespace engine
