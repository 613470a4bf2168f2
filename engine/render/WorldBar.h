#pragma once
// A bar in the world that faces the camera: a background and a fill from the left (health bars).
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

class WorldBar : public Component {
public:
    float width = 1.0f;  // world units
    float height = 0.12f;
    Color fillColor{0.85f, 0.1f, 0.1f, 1.0f};
    Color backColor{0.0f, 0.0f, 0.0f, 0.6f};
    glm::vec3 offset{0.0f};  // from the object's position, in world space

    float Fill() const { return _fill; }
    // Clamped to [0, 1].
    void SetFill(float value);

    void OnEnable() override;
    void OnDisable() override;

private:
    float _fill = 1.0f;
};

}  // namespace engine
