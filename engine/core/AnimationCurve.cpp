/*
 * Builds keyframes from raw keys or from points and samples them by time. The constructors that
 * take keys or points leave the keys sorted by time, and Evaluate relies on that order for its
 * binary search. Linear and EaseInOut are two-key shortcuts through those constructors.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve::AnimationCurve(const std::vector<glm::vec2>& points, TangentMode mode) {
    std::vector<glm::vec2> p = points;
    std::stable_sort(p.begin(), p.end(), [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x; });
    // Two points at the same time give slope 0 instead of a division by zero.
    auto slope = [&](size_t a, size_t b) {
        float dt = p[b].x - p[a].x;
        return dt > 0.0f ? (p[b].y - p[a].y) / dt : 0.0f;
    };
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        Keyframe k{p[i].x, p[i].y, 0.0f, 0.0f};
        if (n > 1) {
            float in = i > 0 ? slope(i - 1, i) : slope(0, 1);
            float out = i + 1 < n ? slope(i, i + 1) : slope(n - 2, n - 1);
            if (mode == TangentMode::Linear) {
                k.inTangent = in;
                k.outTangent = out;
            } else {
                // For points (0,0), (1,2), (3,2) the middle key gets 2/3 here, while Linear gives
                // it 2 in and 0 out.
                float s = (i > 0 && i + 1 < n) ? slope(i - 1, i + 1) : (i == 0 ? out : in);
                k.inTangent = k.outTangent = s;
            }
        }
        _keys.push_back(k);
    }
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0}, {t1, v1}}, TangentMode::Linear);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve(std::vector<Keyframe>{{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    // Negated so that a NaN time also lands here.
    if (!(time > _keys.front().time)) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // The checks above rule out both begin and end as the result, so it - 1 and *it exist. Of
    // several keys sharing a time, the last one starts the segment.
    auto it = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // The slopes are per unit of time, hence the factor dt. EaseInOut(0, 0, 1, 1) at 0.25 gives
    // 0.15625.
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * a.outTangent * dt + h01 * b.value + h11 * b.inTangent * dt;
}

}  // namespace engine
