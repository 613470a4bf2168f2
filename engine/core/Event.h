#pragma once
// Multicast event: listeners run in subscription order over a snapshot, so adding or removing
// during a raise takes effect from the next raise. Listeners are removed by token or by
// (object, member function) identity. A listener bound to a scene object is skipped once that
// object is destroyed. A listener that throws is logged with its origin and the raise goes on
// with the next one, so one faulty listener neither silences the others nor the raiser.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

struct EventToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const EventToken&) const = default;
};

namespace detail {
uint64_t NextEventToken();
// Logs the exception being handled; call only from inside a catch block. origin may be null.
void LogListenerException(const Object* origin);
using MethodKey = std::array<unsigned char, 16>;
template <class M>
MethodKey KeyOf(M method) {
    static_assert(sizeof(M) <= sizeof(MethodKey), "member function pointer too large");
    MethodKey key{};
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
}
}  // namespace detail

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    EventToken AddListener(Fn fn) {
        Listener l;
        l.token = detail::NextEventToken();
        l.fn = std::move(fn);
        return Append(std::move(l));
    }

    template <class C>
    EventToken AddListener(C* object, void (C::*method)(Args...)) {
        Listener l;
        l.token = detail::NextEventToken();
        l.object = object;
        l.method = detail::KeyOf(method);
        if constexpr (std::is_base_of_v<Object, C>) {
            Handle<C> h(object);
            l.alive = [h] { return bool(h); };
            l.origin = object;
        }
        l.fn = [object, method](Args... args) { (object->*method)(args...); };
        return Append(std::move(l));
    }

    void RemoveListener(EventToken token) {
        if (!token) return;
        RemoveIf([&](const Listener& l) { return l.token == token.id; });
    }

    // Removes the first entry equal to (object, method), as a multicast delegate does.
    template <class C>
    void RemoveListener(C* object, void (C::*method)(Args...)) {
        auto key = detail::KeyOf(method);
        RemoveIf([&](const Listener& l) { return l.object == object && l.method == key; });
    }

    void Invoke(Args... args) const {
        auto snapshot = _listeners;  // shared, so a raise never copies the callbacks
        if (!snapshot) return;
        for (const Listener& l : *snapshot) {
            if (l.alive && !l.alive()) continue;
            try {
                l.fn(args...);
            } catch (...) {
                detail::LogListenerException(l.alive && l.alive() ? l.origin : nullptr);
            }
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    size_t ListenerCount() const { return _listeners ? _listeners->size() : 0; }
    void Clear() { _listeners.reset(); }

private:
    struct Listener {
        uint64_t token = 0;
        const void* object = nullptr;
        const Object* origin = nullptr;  // for the log, when the listener is a scene object
        detail::MethodKey method{};
        std::function<bool()> alive;
        Fn fn;
    };
    using List = std::vector<Listener>;

    EventToken Append(Listener l) {
        auto next = std::make_shared<List>(_listeners ? *_listeners : List{});
        uint64_t id = l.token;
        next->push_back(std::move(l));
        _listeners = std::move(next);
        return EventToken{id};
    }

    template <class Pred>
    void RemoveIf(Pred pred) {
        if (!_listeners) return;
        for (size_t i = 0; i < _listeners->size(); ++i) {
            if (pred((*_listeners)[i])) {
                auto next = std::make_shared<List>(*_listeners);
                next->erase(next->begin() + long(i));
                _listeners = std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<const List> _listeners;
};

}  // namespace engine
