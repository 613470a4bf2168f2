#pragma once
// A colour over a parameter t in [0, 1]: colour keys and alpha keys, blended linearly.
#include <vector>

#include "engine/render/Color.h"

namespace engine {

class Gradient {
public:
    struct ColorKey {
        glm::vec3 color;
        float time;
    };
    struct AlphaKey {
        float alpha;
        float time;
    };

    Gradient() = default;
    // A constant colour.
    explicit Gradient(const Color& c);
    // A two-key blend from a to b.
    Gradient(const Color& a, const Color& b);

    void SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);
    const std::vector<ColorKey>& ColorKeys() const { return _colorKeys; }
    const std::vector<AlphaKey>& AlphaKeys() const { return _alphaKeys; }

    Color Evaluate(float t) const;

private:
    std::vector<ColorKey> _colorKeys{{glm::vec3(1.0f), 0.0f}};
    std::vector<AlphaKey> _alphaKeys{{1.0f, 0.0f}};
};

}  // namespace engine
