#pragma once
// Handles that end something: a subscription, a timer, a custom clean-up. Disposing is idempotent.
// A Disposable is a shared handle: copies end the same thing, and dropping a copy ends nothing.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class CompositeDisposable;

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
    virtual bool IsDisposed() const = 0;
};

namespace detail {
struct DisposableState {
    std::function<void()> action;
    bool disposed = false;
    // Ends once any of these scene objects is destroyed; most handles have one owner at most,
    // kept in place.
    ObjectId owner;
    bool hasOwner = false;
    std::vector<ObjectId> moreOwners;

    void AddOwner(ObjectId id) {
        if (!hasOwner) {
            owner = id;
            hasOwner = true;
        } else {
            moreOwners.push_back(id);
        }
    }
    // False once disposed or once an owner is gone; emitters check it before every call.
    bool Alive() const {
        if (disposed) return false;
        if (hasOwner && !ObjectRegistry::Get(owner)) return false;
        for (const ObjectId& id : moreOwners)
            if (!ObjectRegistry::Get(id)) return false;
        return true;
    }
    void Dispose();
};
}  // namespace detail

class Disposable final : public IDisposable {
public:
    // An empty handle: there is nothing to end, and it reads as disposed.
    Disposable() = default;
    static Disposable Create(std::function<void()> action);

    void Dispose() override;
    // True once disposed, and also as soon as a component it was added to is destroyed.
    bool IsDisposed() const override;

    // Ends with the group.
    Disposable& AddTo(CompositeDisposable& group);
    // Ends when the component (or its object) is destroyed: no further calls from that moment, and
    // the dispose action runs by the end of that frame. Added to a destroyed component, it ends at once.
    Disposable& AddTo(Component& owner);

    const std::shared_ptr<detail::DisposableState>& State() const { return _state; }
    explicit Disposable(std::shared_ptr<detail::DisposableState> state) : _state(std::move(state)) {}

private:
    std::shared_ptr<detail::DisposableState> _state;
};

}  // namespace engine
