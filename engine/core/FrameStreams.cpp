/*
 * Runs per-frame callbacks from scene hooks, with one lane of ticks for each supported phase and
 * an end-of-frame sweep for watched disposables. Ending a stream only marks its entry inactive;
 * Run skips dead places and erases them once its pass is over, so indexes stay valid while ticks
 * add or end streams. A restartable stream keeps its tick and takes a new place at each start.
 */
#include "engine/core/FrameStreams.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace engine {

FrameStreams::FrameStreams(Scene& scene)
    : _scene(&scene),
      _lanes{{FramePhase::Update, {}, {}}, {FramePhase::FixedUpdate, {}, {}}, {FramePhase::Timers, {}, {}}} {
    // The hook keeps a pointer to the lane, which holds because _lanes is a fixed array inside
    // this object.
    for (Lane& lane : _lanes) lane.hook = scene.AddHook(lane.phase, [this, l = &lane] { Run(*l); });
    _sweepHook = scene.AddHook(FramePhase::EndOfFrame, [this] { Sweep(); });
}

FrameStreams::~FrameStreams() {
    for (Lane& lane : _lanes) _scene->RemoveHook(lane.hook);
    _scene->RemoveHook(_sweepHook);
    // Captured state may dispose other streams as it goes; let it find empty lanes.
    std::vector<std::shared_ptr<Entry>> doomed;
    for (Lane& lane : _lanes) {
        for (auto& p : lane.entries) doomed.push_back(std::move(p.entry));
        lane.entries.clear();
    }
    // A handle may outlive the driver; what the ticks hold goes with the driver all the same.
    for (auto& e : doomed) {
        e->active = false;
        // Releases even a tick marked keepTick, which Stop would have left in place.
        e->Release();
    }
    doomed.clear();
    auto watched = std::move(_watched);
    _watched.clear();
}

FrameStreams* FrameStreams::Of(Scene* scene) {
    if (!scene) return nullptr;
    if (auto* s = scene->GetService<FrameStreams>()) return s;
    return scene->SetService(std::make_unique<FrameStreams>(*scene));
}

void FrameStreams::NoScene(const char* origin) {
    Log::Error("{0}: there is no current scene; the stream never emits.", origin);
}

void FrameStreams::NoLane(FramePhase phase) {
    Log::Error("FrameStreams.Add: phase {0} has no frame stream; nothing is subscribed.", int(phase));
}

FrameStreams::Lane* FrameStreams::LaneOf(FramePhase phase) {
    for (Lane& lane : _lanes)
        if (lane.phase == phase) return &lane;
    return nullptr;
}

void FrameStreams::Watch(const Disposable& disposable) {
    if (!disposable.IsDisposed()) _watched.push_back(disposable);
}

size_t FrameStreams::ActiveCount(FramePhase phase) const {
    for (const Lane& lane : _lanes)
        if (lane.phase == phase)
            return size_t(std::count_if(lane.entries.begin(), lane.entries.end(), [](const Place& p) { return p.Live(); }));
    return 0;
}

void FrameStreams::Run(Lane& lane) {
    const bool sameFrame = lane.phase == FramePhase::Timers;
    const size_t before = lane.entries.size();
    // Outside the timer phase the bound is fixed beforehand: with 3 entries, a fourth added by a
    // tick waits for the next run.
    for (size_t i = 0; i < (sameFrame ? lane.entries.size() : before); ++i) {
        if (!lane.entries[i].Live()) continue;
        std::shared_ptr<Entry> e = lane.entries[i].entry;  // the list may grow while the tick runs
        // Stays true if the tick throws, so the stream goes on after the error is logged.
        bool keep = true;
        e->inCall = true;
        try {
            keep = e->Call();
        } catch (const std::exception& ex) {
            Log::Error("{0}: a subscriber threw: {1}", e->origin, ex.what());
        } catch (...) {
            Log::Error("{0}: a subscriber threw an unknown exception", e->origin);
        }
        e->inCall = false;
        if (!keep && e->active) {
            // Ended by itself: its handle reads as disposed (and leaves the watch list).
            e->active = false;
            e->handle.disposed = true;
            e->handle.action = nullptr;
        }
        // Stop does not release a tick that is running, since that would destroy the callable
        // under its own call; it is released here instead.
        if (!e->active && !e->keepTick) e->Release();
    }
    auto& v = lane.entries;
    v.erase(std::remove_if(v.begin(), v.end(), [](const Place& p) { return !p.Live(); }), v.end());
}

bool FrameStreams::Restart(Restartable& stream) {
    Entry* e = stream._entry.get();
    if (!e || stream._driver != this || stream._driverAlive.expired() || e->active || !e->HasTick()) return false;
    Lane* lane = LaneOf(stream._phase);
    if (!lane) return false;
    // Makes older places stale: a place from start 0 still in the lane is not Live once start is
    // 1, so the tick cannot run twice in one pass.
    ++e->start;
    e->active = true;
    e->handle.disposed = false;
    e->handle.action = [e] { e->Stop(); };
    lane->entries.push_back({stream._entry, e->start});
    return true;
}

void FrameStreams::Sweep() {
    if (_watched.empty()) return;
    // Disposing may run code that calls Watch, so the loop walks a detached list and survivors are
    // put back.
    auto watched = std::move(_watched);
    _watched.clear();
    for (Disposable& d : watched) {
        if (d.State()->disposed) continue;
        if (!d.State()->Alive())
            d.Dispose();
        else
            _watched.push_back(std::move(d));
    }
}

}  // namespace engine
