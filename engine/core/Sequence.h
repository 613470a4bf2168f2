#pragma once
#include <functional>
#include <memory>

#include "engine/core/Tween.h"

namespace engine {

class Scene;

// A timeline of tweens and callbacks. Its own timeline is linear unless SetEase says otherwise;
// incremental loops of a sequence play as restart loops. Build it in the frame it is made in: it
// starts on its first advance, and a started sequence takes nothing more.
class Sequence : public TweenChain<Sequence> {
public:
    Sequence() = default;
    static Sequence Create();  // in the current scene
    static Sequence Create(Scene& scene);

    // At the end of the timeline so far.
    Sequence& Append(const Tween& tween);
    Sequence& Append(const Sequence& sequence);
    // At the start of the last thing added (tween, interval or callback).
    Sequence& Join(const Tween& tween);
    Sequence& Join(const Sequence& sequence);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& Insert(float atSeconds, const Sequence& sequence);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    operator Tween() const { return Tween(_core); }

private:
    explicit Sequence(std::weak_ptr<detail::TweenCore> core) : TweenChain(std::move(core)) {}
    Sequence& InsertCore(double at, const std::weak_ptr<detail::TweenCore>& child, const char* what);
};

}  // namespace engine
