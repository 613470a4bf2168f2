#pragma once
// The scene's single directional light and ambient term. The light shines along its object's
// forward direction.
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    Color ambient{0.42f, 0.45f, 0.52f, 1.0f};

    glm::vec3 Direction() const;
    // The enabled light of the current scene that was enabled last; null when there is none.
    static Light* Main(const Scene& scene);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
