#pragma once
// Routines: C++20 coroutines that wait across frames. A routine belongs to the component that
// started it and stops when that component's object is deactivated or destroyed.
//
//   engine::Routine Blink(Handle<Light> light) {
//       co_await engine::WaitForSeconds(0.5f);
//       ...
//   }
//   StartRoutine(Blink(h));
//
// Prefer member or free functions: a lambda coroutine keeps its captures in the lambda object,
// which is gone once the lambda expression ends.
//
// g++ 12 destroys the temporaries of a co_await expression twice. A predicate that owns
// something (a shared_ptr, a string) must be named before it is awaited:
//   engine::WaitUntil ready([state] { return state->done; });
//   co_await ready;
// Predicates that capture only `this` or plain values are safe inline.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Until, While };

class Routine {
public:
    struct promise_type {
        WaitKind kind = WaitKind::None;
        double until = 0.0;
        int64_t frame = 0;
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
        ~promise_type() {
            if (child) child.destroy();
        }
    };
    using HandleType = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (_h) _h.destroy();
    }

    HandleType Release() { return std::exchange(_h, {}); }
    bool Valid() const { return bool(_h); }

    // Awaiting a routine runs it as a child; the parent goes on when the child ends.
    bool await_ready() const noexcept { return !_h; }
    void await_suspend(HandleType parent) noexcept;
    void await_resume() const noexcept {}

private:
    HandleType _h;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits d seconds of scaled game time; zero or less goes on at once.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return seconds <= 0.0f; }
    void await_suspend(Routine::HandleType h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return seconds <= 0.0f; }
    void await_suspend(Routine::HandleType h) const noexcept;
    void await_resume() const noexcept {}
};

// Goes on in the first frame (this one included) in which the predicate is true.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return !predicate || predicate(); }
    void await_suspend(Routine::HandleType h) const;
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return !predicate || !predicate(); }
    void await_suspend(Routine::HandleType h) const;
    void await_resume() const noexcept {}
};

struct RoutineId {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineId&) const = default;
};

}  // namespace engine
