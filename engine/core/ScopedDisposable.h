#pragma once
// Owns one disposable and ends it when it goes out of scope or is given a new one (the previous
// one is ended first), as "stop the running subscription, then start another" wants.
#include <utility>

#include "engine/core/Disposable.h"

namespace engine {

class ScopedDisposable {
public:
    ScopedDisposable() = default;
    explicit ScopedDisposable(Disposable d) : _held(std::move(d)) {}
    ScopedDisposable(const ScopedDisposable&) = delete;
    ScopedDisposable& operator=(const ScopedDisposable&) = delete;
    ScopedDisposable(ScopedDisposable&& o) noexcept : _held(std::exchange(o._held, Disposable{})) {}
    ScopedDisposable& operator=(ScopedDisposable&& o) noexcept {
        if (this != &o) Set(std::exchange(o._held, Disposable{}));
        return *this;
    }
    ~ScopedDisposable() { _held.Dispose(); }

    void Set(Disposable d) {
        Disposable previous = std::exchange(_held, std::move(d));
        previous.Dispose();
    }
    void Reset() { Set(Disposable{}); }
    bool IsRunning() const { return !_held.IsDisposed(); }
    const Disposable& Get() const { return _held; }

private:
    Disposable _held;
};

}  // namespace engine
