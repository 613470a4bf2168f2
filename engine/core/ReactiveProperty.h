#pragma once
// A value that tells its observers when it changes. A new observer first receives the current
// value, then every later change; setting an equal value notifies no one unless forced.
// Disposing the property completes its observers; it keeps its value but notifies no more.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/IObservable.h"

namespace engine {

template <class T>
class ReactiveProperty final : public IDisposable {
public:
    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial) : _core(std::make_shared<Core>()) { _core->value = std::move(initial); }
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;
    // Observers are let go without a completion: the owner is going away.
    ~ReactiveProperty() override { _core->observers.clear(); }

    const T& Value() const { return _core->value; }
    void SetValue(T value) {
        if (_core->value == value) return;
        _core->value = std::move(value);
        Notify();
    }
    void SetValueAndForceNotify(T value) {
        _core->value = std::move(value);
        Notify();
    }

    IObservable<T> AsObservable() const {
        std::weak_ptr<Core> weak = _core;
        return IObservable<T>([weak](Observer<T> o) { return Attach(weak, std::move(o)); });
    }
    // As AsObservable().Subscribe, with the subscription's checks kept in the observer's own
    // entry rather than in wrappers around it (a property notifies on every change of state).
    Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) const {
        auto guard = std::make_shared<detail::DisposableState>();
        auto entry = std::make_shared<Entry>();
        entry->observer.onNext = std::move(onNext);
        entry->observer.onCompleted = std::move(onCompleted);
        entry->guard = guard;
        Core& core = *_core;
        if (core.disposed) {
            entry->Completed();
            return Disposable(guard);
        }
        Compact(core);
        // Listed before the replay, so that a change made during the replay reaches it too.
        core.observers.push_back(entry);
        T current = core.value;
        entry->Next(current);
        if (guard->disposed) {
            entry->active = false;  // completed while subscribing
        } else {
            std::weak_ptr<Entry> weak = entry;
            guard->action = [weak] {
                if (auto e = weak.lock()) e->active = false;
            };
        }
        return Disposable(guard);
    }

    void Dispose() override {
        if (_core->disposed) return;
        _core->disposed = true;
        auto observers = std::move(_core->observers);
        _core->observers.clear();
        for (auto& e : observers)
            if (e->active) e->Completed();
    }
    bool IsDisposed() const override { return _core->disposed; }
    size_t ObserverCount() const {
        return size_t(std::count_if(_core->observers.begin(), _core->observers.end(),
                                    [](const auto& e) { return e->active; }));
    }

private:
    struct Entry {
        Observer<T> observer;
        bool active = true;
        // Set for Subscribe's own entries: the subscription's state, checked before each call as
        // IObservable::Subscribe's wrappers check theirs.
        std::shared_ptr<detail::DisposableState> guard;

        void Next(const T& value) {
            if (guard) {
                if (!guard->Alive()) {
                    guard->Dispose();
                    return;
                }
                if (observer.onNext) observer.onNext(value);
                return;
            }
            observer.onNext(value);
        }
        void Completed() {
            if (guard) {
                if (!guard->Alive()) {
                    guard->Dispose();
                    return;
                }
                guard->Dispose();  // the subscription ends before the subscriber hears of it
                if (observer.onCompleted) observer.onCompleted();
                return;
            }
            if (observer.onCompleted) observer.onCompleted();
        }
    };
    struct Core {
        T value{};
        bool disposed = false;
        std::vector<std::shared_ptr<Entry>> observers;
    };

    static Disposable Attach(const std::weak_ptr<Core>& weak, Observer<T> o) {
        auto core = weak.lock();
        if (!core) return {};
        if (core->disposed) {
            if (o.onCompleted) o.onCompleted();
            return {};
        }
        Compact(*core);
        auto entry = std::make_shared<Entry>();
        entry->observer = std::move(o);
        // Listed before the replay, so that a change made during the replay reaches it too.
        core->observers.push_back(entry);
        std::weak_ptr<Entry> weakEntry = entry;
        Disposable handle = Disposable::Create([weakEntry] {
            if (auto e = weakEntry.lock()) e->active = false;
        });
        T current = core->value;
        entry->observer.onNext(current);
        return handle;
    }
    static void Compact(Core& core) {
        auto& v = core.observers;
        v.erase(std::remove_if(v.begin(), v.end(), [](const auto& e) { return !e->active; }), v.end());
    }
    void Notify() {
        if (_core->disposed || _core->observers.empty()) return;
        // Over a copy: observers may subscribe, dispose or set the value again while notified.
        // A few observers are copied in place (a state machine changes state many times a frame).
        auto core = _core;
        T value = core->value;
        constexpr size_t InPlace = 4;
        const size_t n = core->observers.size();
        std::shared_ptr<Entry> inPlace[InPlace];
        std::vector<std::shared_ptr<Entry>> copied;
        std::shared_ptr<Entry>* snapshot = inPlace;
        if (n <= InPlace) {
            std::copy(core->observers.begin(), core->observers.end(), inPlace);
        } else {
            copied = core->observers;
            snapshot = copied.data();
        }
        for (size_t i = 0; i < n; ++i)
            if (snapshot[i]->active) snapshot[i]->Next(value);
        Compact(*core);
    }

    std::shared_ptr<Core> _core;
};

}  // namespace engine
