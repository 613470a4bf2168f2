/*
 * Keeps colour and alpha as two separate key lists, sorted by time and never empty, and samples
 * each on its own before joining them. Sample relies on both properties, which SetKeys
 * establishes.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace engine {

Gradient::Gradient(const Color& c) : _colorKeys{{glm::vec3(c), 0.0f}}, _alphaKeys{{c.a, 0.0f}} {}

Gradient::Gradient(const Color& a, const Color& b)
    : _colorKeys{{glm::vec3(a), 0.0f}, {glm::vec3(b), 1.0f}}, _alphaKeys{{a.a, 0.0f}, {b.a, 1.0f}} {}

void Gradient::SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
    // An empty list becomes a single white or opaque key, because Sample reads the first and last
    // key unchecked.
    if (colorKeys.empty()) colorKeys.push_back({glm::vec3(1.0f), 0.0f});
    if (alphaKeys.empty()) alphaKeys.push_back({1.0f, 0.0f});
    // The stable sort keeps keys of equal time in the given order, so such a pair makes a hard
    // step; exactly at that time the earlier key applies.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
}

namespace {
template <class K, class V, class Get>
V Sample(const std::vector<K>& keys, float t, Get get) {
    // Outside the keyed range the nearest end key holds.
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            // With alpha 1 at time 0.2 and 0 at 0.6, t 0.3 gives f 0.25 and alpha 0.75.
            float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * f;
        }
    }
    // A NaN t fails the comparisons above and ends here.
    return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float t) const {
    glm::vec3 c = Sample<ColorKey, glm::vec3>(_colorKeys, t, [](const ColorKey& k) { return k.color; });
    float a = Sample<AlphaKey, float>(_alphaKeys, t, [](const AlphaKey& k) { return k.alpha; });
    return Color(c, a);
}

}  // namespace engine
