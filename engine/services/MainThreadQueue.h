#pragma once
// Work handed to the main thread: everything posted runs at the start of the scene's next frame
// (the input point), in the order posted, never inside the call that posted it. Other threads
// post through a Poster, which stays safe to use after the scene is gone (posts are then dropped).
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class MainThreadQueue : public SceneService {
public:
    struct State {
        std::mutex mutex;
        std::vector<std::function<void()>> items;
        bool closed = false;
    };

    class Poster {
    public:
        explicit Poster(std::shared_ptr<State> state) : _state(std::move(state)) {}
        void Post(std::function<void()> fn) const;

    private:
        std::shared_ptr<State> _state;
    };

    // The scene's queue, made (and hooked into the frame) on first use.
    static MainThreadQueue& Of(Scene& scene);

    explicit MainThreadQueue(Scene& scene);
    ~MainThreadQueue() override;

    void Post(std::function<void()> fn);
    // Runs fn next frame only while the guard's owner is still alive.
    void Post(std::weak_ptr<void> guard, std::function<void()> fn);
    Poster MakePoster() const { return Poster(_state); }
    size_t PendingCount() const;

private:
    void Drain();

    Scene& _scene;
    std::shared_ptr<State> _state;
    HookId _hook;
};

}  // namespace engine
