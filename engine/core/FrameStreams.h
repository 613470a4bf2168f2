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
    struct Entry;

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
        lane->entries.push_back({std::move(entry), 0});
        return Disposable(std::move(handle));
    }
    // Ends the disposable at the end of the frame in which one of its owners is destroyed.
    void Watch(const Disposable& disposable);

    // A stream that is ended and started again over one allocation (an enemy ends its state's
    // tick and starts the next state's at every change of state). Each start puts it at the end
    // of its lane, where a new stream would go, so ticks run in the same order as with Add.
    class Restartable {
    public:
        // Ends it, as any stream's handle; the tick it was made with stays for the next start.
        Disposable handle;

    private:
        friend class FrameStreams;
        std::shared_ptr<Entry> _entry;
        FrameStreams* _driver = nullptr;
        std::weak_ptr<void> _driverAlive;
        FramePhase _phase = FramePhase::Update;
    };
    // As Add, kept for Restart.
    template <class F>
    Restartable AddRestartable(FramePhase phase, F&& tick, const char* origin) {
        Restartable r;
        r.handle = Add(phase, std::forward<F>(tick), origin);
        if (r.handle.State()) {
            r._entry = LaneOf(phase)->entries.back().entry;
            r._entry->keepTick = true;
            r._driver = this;
            r._driverAlive = _alive;
            r._phase = phase;
        }
        return r;
    }
    // Starts an ended stream made by AddRestartable on this driver again, at the end of its lane;
    // false (nothing done) when it is still running, was made elsewhere or lost its tick.
    bool Restart(Restartable& stream);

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
            if (!inCall && !keepTick) Release();
        }
        virtual bool HasTick() const = 0;
        const char* origin;
        bool active = true;
        bool inCall = false;
        bool keepTick = false;  // a restartable stream's tick stays when it ends
        uint32_t start = 0;     // counts restarts: a lane place from an earlier start is spent
        detail::DisposableState handle;
    };
    template <class Fn>
    struct TickEntry final : Entry {
        template <class F>
        TickEntry(F&& f, const char* o) : Entry(o), fn(std::in_place, std::forward<F>(f)) {}
        bool Call() override { return (*fn)(); }
        void Release() override { fn.reset(); }
        bool HasTick() const override { return fn.has_value(); }
        std::optional<Fn> fn;
    };
    // A stream's place in its lane; a restarted stream has a place for each start.
    struct Place {
        std::shared_ptr<Entry> entry;
        uint32_t start;
        bool Live() const { return entry->active && entry->start == start; }
    };
    struct Lane {
        FramePhase phase;
        std::vector<Place> entries;
        HookId hook;
    };
    static void NoScene(const char* origin);
    static void NoLane(FramePhase phase);
    Lane* LaneOf(FramePhase phase);
    void Run(Lane& lane);
    void Sweep();

    Scene* _scene;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    Lane _lanes[3];
    HookId _sweepHook;
    std::vector<Disposable> _watched;
};

}  // namespace engine
