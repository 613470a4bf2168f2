/*
 * Ends shared handles once and ties them to groups or components. Copies point to one
 * DisposableState, so they share its flag and action. A component owner is recorded there by id,
 * and the scene's FrameStreams, if any, watches the handle.
 */
#include "engine/core/Disposable.h"

#include <exception>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/FrameStreams.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void detail::DisposableState::Dispose() {
    if (disposed) return;
    // Set before the action runs, so an action that disposes its own handle does not recurse.
    disposed = true;
    // Moved to a local so that the captures are released on return, even while handles remain.
    auto a = std::move(action);
    action = nullptr;
    if (!a) return;
    try {
        a();
    } catch (const std::exception& e) {
        Log::Error("Disposable.Dispose: the dispose action threw: {0}", e.what());
    } catch (...) {
        Log::Error("Disposable.Dispose: the dispose action threw an unknown exception");
    }
}

Disposable Disposable::Create(std::function<void()> action) {
    auto state = std::make_shared<detail::DisposableState>();
    state->action = std::move(action);
    return Disposable(std::move(state));
}

void Disposable::Dispose() {
    if (_state) _state->Dispose();
}

// Can turn true before the action has run, when an owner is gone; Dispose still runs it then.
bool Disposable::IsDisposed() const { return !_state || !_state->Alive(); }

Disposable& Disposable::AddTo(CompositeDisposable& group) {
    group.Add(*this);
    return *this;
}

Disposable& Disposable::AddTo(Component& owner) {
    if (!_state || _state->disposed) return *this;
    if (owner.IsDestroyed()) {
        Dispose();
        return *this;
    }
    // Destroying the object marks its components, so the component alone is enough.
    _state->AddOwner(owner.GetObjectId());
    if (auto* streams = FrameStreams::Of(&owner.GetScene())) streams->Watch(*this);
    return *this;
}

}  // namespace engine
