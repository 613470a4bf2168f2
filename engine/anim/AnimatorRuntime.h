#pragma once
// The running state of one animator: parameter values, layer weights, the current state of each
// layer with its normalised time, and cross-fades. Stepped by hand; knows nothing of scene objects.
#include "engine/anim/AnimatorController.h"

#include <cstdint>
#include <string_view>

namespace engine {

struct AnimationEvent {
    std::string name;
    int layer = 0;
    std::string state;
    float normalizedTime = 0.0f;
};

struct AnimatorStateInfo {
    const AnimatorStateDesc* state = nullptr;  // null without a controller
    int nameHash = 0;
    float normalizedTime = 0.0f;  // grows past 1; the whole part counts the cycles done
    bool IsName(std::string_view name) const { return state && state->name == name; }
};

class AnimatorRuntime {
public:
    // Hash used for parameter and state lookups, stable across runs.
    static int StringToHash(std::string_view text);

    // Puts every parameter at its default and every layer in its default state at its default
    // weight. The same controller again changes nothing.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }

    // Unknown names (or a name of another type) are ignored with a warning; reads give 0/false.
    void SetFloat(int hash, float value);
    void SetInt(int hash, int value);
    void SetBool(int hash, bool value);
    void SetTrigger(int hash);
    void ResetTrigger(int hash);
    float GetFloat(int hash) const;
    int GetInt(int hash) const;
    bool GetBool(int hash) const;
    bool HasParameter(int hash) const;

    int LayerCount() const { return static_cast<int>(_layers.size()); }
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    int GetLayerIndex(std::string_view name) const;

    AnimatorStateInfo CurrentState(int layer) const;
    AnimatorStateInfo NextState(int layer) const;  // the state being faded in, if any
    bool IsInTransition(int layer) const;
    float TransitionProgress(int layer) const;  // 0..1
    // Jumps a layer to a state now.
    bool Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);

    // Advances by dt seconds; events whose time was passed are appended in order.
    void Update(float dt, std::vector<AnimationEvent>& events);

private:
    struct Param {
        int hash;
        AnimatorParameterType type;
        float value;
    };
    struct Playing {
        int state = -1;
        float time = 0.0f;  // normalised
    };
    struct Layer {
        const AnimatorLayerDesc* desc = nullptr;
        float weight = 1.0f;
        Playing current;
        Playing next;
        float fade = 0.0f;       // seconds into the cross-fade
        float fadeLength = 0.0f;
    };
    Param* Find(int hash, AnimatorParameterType type, const char* method);
    const Param* Find(int hash) const;
    bool ConditionsHold(const AnimatorTransitionDesc& t) const;
    void ConsumeTriggers(const AnimatorTransitionDesc& t);
    void Evaluate(int layerIndex, float dt);
    void Advance(int layerIndex, Playing& p, float dt, std::vector<AnimationEvent>& events);
    int StateIndex(const AnimatorLayerDesc& layer, const std::string& name) const;
    void Begin(Layer& layer, int state, float duration);

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<Param> _params;
    std::vector<Layer> _layers;
};

}  // namespace engine
