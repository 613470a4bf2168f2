#pragma once
// The per-scene driver behind the frame-based streams: callbacks run every frame (Update point),
// every fixed step, or at the frame's timer point, until they ask to stop or are disposed. It also
// ends the disposables bound to components once those are destroyed.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Disposable.h"
#include "engine/core/Scene.h"

namespace engine {

class FrameStreams : public SceneService {
public:
    // A tick returns false when its stream has ended.
    using Tick = std::function<bool()>;

    explicit FrameStreams(Scene& scene);
    ~FrameStreams() override;

    // The scene's driver, made on first use; null without a scene.
    static FrameStreams* Of(Scene* scene);
    // Adds a tick to the current scene's driver; an empty handle (and an error) without a scene.
    static Disposable Subscribe(FramePhase phase, Tick tick, const char* origin);

    // Phases: Update, FixedUpdate or Timers. Ticks added while their phase runs are first called
    // at its next run, except at the timer point, where they are checked in the same pass so that
    // a zero-delay timer started by another timer fires in the same frame.
    Disposable Add(FramePhase phase, Tick tick, const char* origin);
    // Ends the disposable at the end of the frame in which one of its owners is destroyed.
    void Watch(const Disposable& disposable);

    size_t ActiveCount(FramePhase phase) const;

private:
    struct Entry {
        Tick tick;
        const char* origin;
        bool active = true;
        bool inCall = false;
    };
    struct Lane {
        FramePhase phase;
        std::vector<std::shared_ptr<Entry>> entries;
        HookId hook;
    };
    Lane* LaneOf(FramePhase phase);
    void Run(Lane& lane);
    void Sweep();

    Scene* _scene;
    Lane _lanes[3];
    HookId _sweepHook;
    std::vector<Disposable> _watched;
};

}  // namespace engine
