#pragma once
// The per-scene driver behind the frame-based streams: callbacks run every frame (Update point),
// every fixed step, or at the frame's timer point, until they ask to stop or are disposed. It also
// ends the disposables bound to components once those are destroyed.
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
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
    template <class F>
    static Disposable Subscribe(FramePhase phase, F&& tick, const char* origin) {
        FrameStreams* streams = Of(Scene::Current());
        if (!streams) {
            NoScene(origin);
            return {};
        }
        return streams->Add(phase, std::forward<F>(tick), origin);
    }

    // Phases: Update, FixedUpdate or Timers. Ticks added while their phase runs are first called
    // at its next run, except at the timer point, where they are checked in the same pass so that
    // a zero-delay timer started by another timer fires in the same frame. The handle reads as
    // disposed once the tick has ended the stream.
    template <class F>
    Disposable Add(FramePhase phase, F&& tick, const char* origin) {
        using Fn = std::decay_t<F>;
        Lane* lane = LaneOf(phase);
        bool empty = false;
        if constexpr (std::is_constructible_v<bool, const Fn&>) empty = !static_cast<bool>(tick);
        if (!lane || empty) {
            NoLane(phase);
            return {};
        }
        // The tick, its place in the lane and its handle's state are one allocation.
        auto entry = std::make_shared<TickEntry<Fn>>(std::forward<F>(tick), origin);
        Entry* raw = entry.get();
        raw->handle.action = [raw] { raw->Stop(); };
        std::shared_ptr<detail::DisposableState> handle(entry, &raw->handle);
        lane->entries.push_back(std::move(entry));
        return Disposable(std::move(handle));
    }
    // Ends the disposable at the end of the frame in which one of its owners is destroyed.
    void Watch(const Disposable& disposable);

    size_t ActiveCount(FramePhase phase) const;

private:
    struct Entry {
        explicit Entry(const char* o) : origin(o) {}
        virtual ~Entry() = default;
        virtual bool Call() = 0;
        // Lets go of the captured state.
        virtual void Release() = 0;
        // The handle's dispose action: no more calls, and the captured state goes now unless the
        // tick is the one running.
        void Stop() {
            active = false;
            if (!inCall) Release();
        }
        const char* origin;
        bool active = true;
        bool inCall = false;
        detail::DisposableState handle;
    };
    template <class Fn>
    struct TickEntry final : Entry {
        template <class F>
        TickEntry(F&& f, const char* o) : Entry(o), fn(std::in_place, std::forward<F>(f)) {}
        bool Call() override { return (*fn)(); }
        void Release() override { fn.reset(); }
        std::optional<Fn> fn;
    };
    struct Lane {
        FramePhase phase;
        std::vector<std::shared_ptr<Entry>> entries;
        HookId hook;
    };
    static void NoScene(const char* origin);
    static void NoLane(FramePhase phase);
    Lane* LaneOf(FramePhase phase);
    void Run(Lane& lane);
    void Sweep();

    Scene* _scene;
    Lane _lanes[3];
    HookId _sweepHook;
    std::vector<Disposable> _watched;
};

}  // namespace engine
