/*
 * Keeps a list of callbacks that share one countdown. Init publishes the instance and starts the
 * countdown, each frame lowers it, and at zero Tick runs the list. Callers register an owner with
 * a member function and unregister with the same pair.
 */
#pragma once
// Calls its registered callbacks once per second of scaled game time.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Event.h"

class GlobalTimerTick : public engine::Component {
public:
    static inline engine::Handle<GlobalTimerTick> Instance;

    void Init();

    // A callback is identified by its owner and member function, so the same pair registers once.
    template <class C>
    void RegisterTimer(C* owner, void (C::*method)()) {
        auto key = engine::detail::KeyOf(method);
        for (auto& t : _timers)
            if (t.owner == owner && t.method == key) return;
        // An owner derived from engine::Object is also held by a handle, so a tick after its
        // destruction skips the call. Any other owner must unregister before it is destroyed.
        engine::Handle<C> alive;
        if constexpr (std::is_base_of_v<engine::Object, C>) alive = engine::Handle<C>(owner);
        _timers.push_back({++_nextId, owner, key, [owner, method, alive] {
                               if constexpr (std::is_base_of_v<engine::Object, C>) {
                                   if (!alive) return;
                               }
                               (owner->*method)();
                           }});
    }
    template <class C>
    void UnregisterTimer(C* owner, void (C::*method)()) {
        // RegisterTimer refuses duplicates, so the first match is the only one. An unknown pair
        // changes nothing.
        auto key = engine::detail::KeyOf(method);
        for (size_t i = 0; i < _timers.size(); ++i) {
            if (_timers[i].owner == owner && _timers[i].method == key) {
                _timers.erase(_timers.begin() + long(i));
                return;
            }
        }
    }
    size_t TimerCount() const { return _timers.size(); }

    void OnDestroy() override;

    static constexpr float globalTickInSeconds = 1.0f;

private:
    struct Timer {
        // Ids rise and are not reused, so Tick can find an entry again after the list has shifted.
        uint64_t id;
        const void* owner;
        engine::detail::MethodKey method;
        std::function<void()> fn;
    };
    void StartTimer();
    void OnFrame();
    void Tick();

    std::vector<Timer> _timers;
    uint64_t _nextId = 0;
    // Seconds left until the next tick. From 0.4, a frame of 2.5 seconds gives one tick and a
    // restart at 1.0.
    float _timerCountdown = 0.0f;
    engine::CompositeDisposable _disposable;
};
