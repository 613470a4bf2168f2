#pragma once
// A stream of values over frames, as the game's scripts chain them:
//
//   Observable::EveryUpdate().Where(...).ThrottleFirst(0.033f).Subscribe(...).AddTo(_disposable);
//
// An IObservable is a recipe: nothing runs until Subscribe, and each subscription runs on its
// own. The factories of frame streams, timers and intervals are in Observable.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/Disposable.h"
#include "engine/core/Time.h"

namespace engine {

template <class T>
struct Observer {
    std::function<void(const T&)> onNext;
    std::function<void()> onCompleted;
};

template <class T>
class IObservable {
public:
    using Source = std::function<Disposable(Observer<T>)>;

    IObservable() = default;  // never emits
    explicit IObservable(Source source) : _source(std::move(source)) {}

    // The handle ends the subscription; it reads as disposed once the stream has completed.
    Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) const;

    IObservable Where(std::function<bool(const T&)> predicate) const;
    template <class F>
    auto Select(F selector) const -> IObservable<std::decay_t<std::invoke_result_t<F&, const T&>>>;
    // The first count values, then completes.
    IObservable Take(int count) const;
    IObservable First() const { return Take(1); }
    // Lets a value through, then drops those that come within the given seconds of the last one let
    // through (game time, or real time). Same epsilon as the timers.
    IObservable ThrottleFirst(float seconds, bool realtime = false) const;

private:
    Source _source;
};

template <class T>
Disposable IObservable<T>::Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted) const {
    auto state = std::make_shared<detail::DisposableState>();
    if (!_source) return Disposable(state);
    Observer<T> sink;
    sink.onNext = [state, onNext = std::move(onNext)](const T& v) {
        if (!state->Alive()) {
            state->Dispose();
            return;
        }
        if (onNext) onNext(v);
    };
    sink.onCompleted = [state, onCompleted = std::move(onCompleted)] {
        if (!state->Alive()) {
            state->Dispose();
            return;
        }
        state->Dispose();  // the subscription ends before the subscriber hears of it
        if (onCompleted) onCompleted();
    };
    Disposable upstream = _source(std::move(sink));
    if (state->disposed)
        upstream.Dispose();  // completed while subscribing
    else
        state->action = [upstream]() mutable { upstream.Dispose(); };
    return Disposable(state);
}

template <class T>
IObservable<T> IObservable<T>::Where(std::function<bool(const T&)> predicate) const {
    Source src = _source;
    if (!src) return {};
    return IObservable([src, predicate](Observer<T> down) {
        Observer<T> up;
        up.onCompleted = down.onCompleted;
        up.onNext = [down = std::move(down), predicate](const T& v) {
            if (!predicate || predicate(v)) down.onNext(v);
        };
        return src(std::move(up));
    });
}

template <class T>
template <class F>
auto IObservable<T>::Select(F selector) const -> IObservable<std::decay_t<std::invoke_result_t<F&, const T&>>> {
    using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
    Source src = _source;
    if (!src) return {};
    return IObservable<U>([src, selector](Observer<U> down) mutable {
        Observer<T> up;
        up.onCompleted = down.onCompleted;
        up.onNext = [down = std::move(down), selector](const T& v) mutable { down.onNext(selector(v)); };
        return src(std::move(up));
    });
}

template <class T>
IObservable<T> IObservable<T>::Take(int count) const {
    Source src = _source;
    if (!src) return {};
    return IObservable([src, count](Observer<T> down) {
        if (count <= 0) {
            if (down.onCompleted) down.onCompleted();
            return Disposable{};
        }
        auto left = std::make_shared<int>(count);
        Observer<T> up;
        up.onNext = [down, left](const T& v) {
            if (*left <= 0) return;
            --*left;
            down.onNext(v);
            if (*left == 0 && down.onCompleted) down.onCompleted();
        };
        up.onCompleted = [down, left] {
            if (*left <= 0) return;
            *left = 0;
            if (down.onCompleted) down.onCompleted();
        };
        return src(std::move(up));
    });
}

template <class T>
IObservable<T> IObservable<T>::ThrottleFirst(float seconds, bool realtime) const {
    Source src = _source;
    if (!src) return {};
    return IObservable([src, seconds, realtime](Observer<T> down) {
        auto last = std::make_shared<std::optional<double>>();
        Observer<T> up;
        up.onCompleted = down.onCompleted;
        up.onNext = [down = std::move(down), last, seconds, realtime](const T& v) {
            double now = realtime ? Time::UnscaledTime() : Time::GameTime();
            if (*last && now + Time::Epsilon < **last + double(seconds)) return;
            *last = now;
            down.onNext(v);
        };
        return src(std::move(up));
    });
}

}  // namespace engine
