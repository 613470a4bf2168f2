#pragma once
// An animator controller: parameters, layers of states with their lengths and events, and the
// transitions between states. Loaded from JSON under data/anim/; shared between animators.
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f;  // bools and triggers: non-zero = set
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimationEventDesc {
    std::string name;
    float normalizedTime = 0.0f;  // 0..1 within one cycle of the state
};

struct AnimatorStateDesc {
    std::string name;
    float length = 1.0f;  // seconds of one cycle at speed 1
    float speed = 1.0f;
    bool loop = true;
    std::vector<AnimationEventDesc> events;
};

struct AnimatorTransitionDesc {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the source state
    float duration = 0.1f;  // seconds of cross-fade
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorLayerDesc {
    std::string name;
    float defaultWeight = 1.0f;
    std::string defaultState;
    std::vector<AnimatorStateDesc> states;
    std::vector<AnimatorTransitionDesc> transitions;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayerDesc> layers;

    // Null with the reason in `error` when the table is malformed or names unknown states or
    // parameters.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& table, std::string& error);
    // Reads a file; logs and returns null on failure.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
};

}  // namespace engine
