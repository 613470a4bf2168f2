/*
 * Work posted from any thread gathers in one mutex-guarded list and is run by a hook on the
 * scene's input phase. The list lives in a State shared by the queue and its Posters, so a Poster
 * can outlast the queue. Destroying the queue marks that State closed, and later posts fall
 * through without effect.
 */
#include "engine/services/MainThreadQueue.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

void MainThreadQueue::Poster::Post(std::function<void()> fn) const {
    if (!_state || !fn) return;
    std::lock_guard<std::mutex> lock(_state->mutex);
    if (!_state->closed) _state->items.push_back(std::move(fn));
}

MainThreadQueue& MainThreadQueue::Of(Scene& scene) {
    if (auto* q = scene.GetService<MainThreadQueue>()) return *q;
    return *scene.SetService(std::make_unique<MainThreadQueue>(scene));
}

MainThreadQueue::MainThreadQueue(Scene& scene) : _scene(scene), _state(std::make_shared<State>()) {
    // First of the input point, so answers are in place before anything reads input.
    _hook = _scene.AddHook(FramePhase::Input, [this] { Drain(); }, -1000000);
}

MainThreadQueue::~MainThreadQueue() {
    std::lock_guard<std::mutex> lock(_state->mutex);
    _state->closed = true;
    _state->items.clear();
}

void MainThreadQueue::Post(std::function<void()> fn) { MakePoster().Post(std::move(fn)); }

void MainThreadQueue::Post(std::weak_ptr<void> guard, std::function<void()> fn) {
    if (!fn) return;
    // The guard is tested when the closure runs, not when it is posted, so an owner destroyed in
    // between cancels the call.
    Post([guard = std::move(guard), fn = std::move(fn)] {
        if (!guard.expired()) fn();
    });
}

size_t MainThreadQueue::PendingCount() const {
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->items.size();
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> due;
    {
        // The lock covers the swap alone; a closure that posts again while running would otherwise
        // wait on a mutex its own thread holds.
        std::lock_guard<std::mutex> lock(_state->mutex);
        due.swap(_state->items);
    }
    // What these post lands in the fresh list and waits for the next frame.
    for (auto& fn : due) {
        // One try per closure, so a std::exception from one does not keep the later ones from
        // running.
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error("MainThreadQueue.Drain: a posted answer threw: {0}", e.what());
        }
    }
}

}  // namespace engine
