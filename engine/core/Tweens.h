#pragma once
// The scene's tween runner: owns the running tweens and advances them at the frame's tween point.
// Reached with Tweens::Of(scene); made on first use. Init sets the defaults new tweens take.
#include <memory>
#include <vector>

#include "engine/core/Ease.h"
#include "engine/core/Scene.h"
#include "engine/core/TweenCore.h"

namespace engine {

struct TweenDefaults {
    Ease ease = Ease::OutQuad;  // sequences start Linear whatever this says
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    size_t capacity = 200;  // tweens room is made for up front
};

class Tweens : public SceneService {
public:
    explicit Tweens(Scene& scene);
    ~Tweens() override;

    static Tweens& Of(Scene& scene);
    // The current scene's runner; null without a scene.
    static Tweens* Current();

    // Start-up: the defaults below for every tween made from now on.
    void Init(const TweenDefaults& defaults = {});
    const TweenDefaults& Defaults() const { return _defaults; }

    // Each returns how many tweens it stopped. With complete, finite tweens are sent to their end
    // (OnComplete fires) before they are killed.
    int KillAll(bool complete = false);
    int Kill(const void* target, bool complete = false);
    int Complete(const void* target);

    // Tweens not finished or killed, paused ones included (those inside sequences not counted).
    size_t ActiveCount() const;

    // Used by the tween factories.
    std::shared_ptr<detail::TweenCore> Register(std::shared_ptr<detail::TweenCore> core);
    // Sends a top-level tween to its end now (deferred to the end of its advance when inside one).
    static void CompleteNow(detail::TweenCore& core);

private:
    void Update();
    void Advance(detail::TweenCore& core, float dt);

    Scene* _scene;
    HookId _hook;
    TweenDefaults _defaults;
    std::vector<std::shared_ptr<detail::TweenCore>> _active;
};

}  // namespace engine
