/*
 * Steps the runtime by the scaled frame time, then hands each event it passed first to the
 * OnAnimationEvent subscribers and then to the active receivers on the same object.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    _runtime.SetController(std::move(controller));
}

void Animator::Update() { Step(Time::DeltaTime() * speed); }

void Animator::Step(float dt) {
    _events.clear();
    _runtime.Update(dt, _events);
    if (_events.empty()) return;
    // A handler may swap the controller or destroy the object: work on a copy, through a handle.
    std::vector<AnimationEvent> fired = std::move(_events);
    // A moved-from vector has unspecified contents, so it is emptied explicitly before handlers
    // run.
    _events.clear();
    Handle<Animator> self(this);
    for (const auto& e : fired) {
        if (!self) return;
        OnAnimationEvent.Invoke(e);
        if (!self) return;
        // Gathered afresh for each event and held as handles, because the subscribers just
        // invoked, or an earlier receiver, may have changed the object's components.
        std::vector<Handle<Component>> receivers;
        for (auto& c : gameObject().Components())
            if (dynamic_cast<IAnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get());
        for (auto& h : receivers) {
            Component* c = h.Get();
            if (!c || !c->IsActiveAndEnabled()) continue;
            auto* r = dynamic_cast<IAnimationEventReceiver*>(c);
            Scene::Guard(c, "OnAnimationEvent", [&] { r->OnAnimationEvent(e); });
        }
    }
}

}  // namespace engine
