#pragma once
// A piece of behaviour attached to a scene object. The engine calls the hooks below; each call is
// guarded so that an exception is logged with its origin and the frame goes on.
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Injector;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    Scene& GetScene() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Which frame and contact hooks T overrides. A hook that cannot be inspected (private,
    // ambiguous) counts as overridden, so the answer errs on calling too often.
    template <class T>
    static constexpr uint8_t FrameCallbacksOf() {
        uint8_t f = 0;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
            f |= CallsUpdate;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
            f |= CallsLateUpdate;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; })
            f |= CallsFixedUpdate;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>; })
            f |= CallsTriggerEnter;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>; })
            f |= CallsTriggerStay;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>; })
            f |= CallsTriggerExit;
        if constexpr (!requires {
                          requires std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>;
                      })
            f |= CallsCollisionEnter;
        return f;
    }
    // Whether the component's type overrides the hook (see FrameCallbacksOf).
    bool Calls(uint8_t callback) const { return (_frameCallbacks & callback) != 0; }

    // Runs the routine at once up to its first wait; it then resumes at the frame's timer point.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Called by the injector with the scene's bound single instances (see Injector::Call).
    virtual void InjectDependencies(Injector&) {}

    // Type name for logs.
    std::string TypeName() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnApplicationFocus(bool) {}

    // Which of the per-frame and contact hooks a component type overrides, so that the frame and
    // the contact delivery visit only those.
    enum FrameCallbacks : uint8_t {
        CallsUpdate = 1,
        CallsLateUpdate = 2,
        CallsFixedUpdate = 4,
        CallsTriggerEnter = 8,
        CallsTriggerStay = 16,
        CallsTriggerExit = 32,
        CallsCollisionEnter = 64,
        CallsAll = 127
    };

private:
    friend class GameObject;
    friend class Scene;
    GameObject* _gameObject = nullptr;
    uint8_t _frameCallbacks = CallsAll;
    bool _freeing = false;  // freed at this end of frame
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _startQueued = false;  // waits in the scene's start list (entries leave it only once started)
    bool _enableDelivered = false;  // OnEnable delivered without a matching OnDisable yet
    bool _inUpdateList = false;
    // Where the component sits in each of the scene's frame lists (see Scene::FrameList).
    static constexpr uint32_t NoSlot = UINT32_MAX;
    uint32_t _frameSlots[4] = {NoSlot, NoSlot, NoSlot, NoSlot};
};

}  // namespace engine
