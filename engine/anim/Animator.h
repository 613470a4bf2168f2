/*
 * Wraps an AnimatorRuntime as a component, forwarding parameter, layer and state calls to it and
 * adding frame timing and event delivery. The overloads that take a name hash it and call the
 * overloads that take a hash, so both reach the same parameter. Update feeds scaled frame time to
 * Step, which can also be called by hand with a time of its own.
 */
#pragma once
// Runs an animator controller on a scene object each frame. Events at normalised times of a
// state reach OnAnimationEvent and every IAnimationEventReceiver on the same object.
#include "engine/anim/AnimatorRuntime.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Animator : public Component {
public:
    static int StringToHash(std::string_view name) { return AnimatorRuntime::StringToHash(name); }

    // Swapping the controller resets parameters, layer weights and states to its defaults.
    void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& RuntimeAnimatorController() const { return _runtime.Controller(); }

    void SetFloat(int hash, float value) { _runtime.SetFloat(hash, value); }
    void SetInteger(int hash, int value) { _runtime.SetInt(hash, value); }
    void SetBool(int hash, bool value) { _runtime.SetBool(hash, value); }
    // Stays set across frames until a transition that tests it is taken, ResetTrigger clears it or
    // the controller is swapped.
    void SetTrigger(int hash) { _runtime.SetTrigger(hash); }
    void ResetTrigger(int hash) { _runtime.ResetTrigger(hash); }
    // The getters do not check the parameter's type, unlike the setters, which refuse a mismatch.
    float GetFloat(int hash) const { return _runtime.GetFloat(hash); }
    int GetInteger(int hash) const { return _runtime.GetInt(hash); }
    bool GetBool(int hash) const { return _runtime.GetBool(hash); }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }

    int LayerCount() const { return _runtime.LayerCount(); }
    float GetLayerWeight(int layer) const { return _runtime.GetLayerWeight(layer); }
    void SetLayerWeight(int layer, float weight) { _runtime.SetLayerWeight(layer, weight); }
    int GetLayerIndex(std::string_view name) const { return _runtime.GetLayerIndex(name); }
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const { return _runtime.CurrentState(layer); }
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const { return _runtime.NextState(layer); }
    bool IsInTransition(int layer) const { return _runtime.IsInTransition(layer); }
    // Ends a cross-fade under way on that layer. Returns false when the layer or state is unknown.
    bool Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f) {
        return _runtime.Play(state, layer, normalizedTime);
    }

    // Applied by Update only, not by Step. At 0 the states stand still while transitions are still
    // tested; a negative value gives a negative step, which the runtime treats as 0.
    float speed = 1.0f;
    Event<const AnimationEvent&> OnAnimationEvent;

    // Advances by dt seconds and delivers the events passed.
    void Step(float dt);
    const AnimatorRuntime& Runtime() const { return _runtime; }

    void Update() override;

private:
    AnimatorRuntime _runtime;
    // Filled by the runtime during Step and moved out before handlers run.
    std::vector<AnimationEvent> _events;
};

}  // namespace engine
