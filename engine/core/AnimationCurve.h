#pragma once
// A keyframed curve: keys of time and value with in and out slopes, cubic Hermite between keys,
// held flat before the first key and after the last. Used as a custom easing and for authored
// response curves.
#include <glm/vec2.hpp>

#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving the key
};

enum class TangentMode {
    Linear,  // straight lines between keys
    Smooth,  // slopes averaged from the neighbours; the end keys take their one segment's slope
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys with their own slopes; sorted by time here.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // Points (time, value) with slopes computed by the mode.
    AnimationCurve(const std::vector<glm::vec2>& points, TangentMode mode);
    AnimationCurve(std::initializer_list<glm::vec2> points, TangentMode mode)
        : AnimationCurve(std::vector<glm::vec2>(points), mode) {}

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // 0 for a curve without keys.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return _keys; }
    bool Empty() const { return _keys.empty(); }
    float StartTime() const { return _keys.empty() ? 0.0f : _keys.front().time; }
    float EndTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

private:
    std::vector<Keyframe> _keys;
};

}  // namespace engine
