#pragma once
// A response curve given by keys (time, value), evaluated with linear interpolation between keys
// and held flat before the first and after the last.
#include <vector>

namespace engine {

class AnimationCurve {
public:
    struct Key {
        float time;
        float value;
    };

    AnimationCurve() = default;
    // Keys are sorted by time; a curve without keys evaluates to 0.
    explicit AnimationCurve(std::vector<Key> keys);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;
    const std::vector<Key>& Keys() const { return _keys; }

private:
    std::vector<Key> _keys;
};

}  // namespace engine
