#pragma once
// Widens a virtual camera's vertical field of view on screens narrower than the reference, never
// below 60 degrees.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/render/VirtualCamera.h"

class VirtualCameraScaler : public engine::Component {
public:
    glm::vec2 ReferenceResolution{1080.0f, 2160.0f};
    static constexpr float minFOV = 60.0f;

    void Awake() override;
    void Update() override;
    void UpdateCameraFOV(float aspect);

    float InitialFov() const { return initialFOV; }

private:
    engine::Handle<engine::VirtualCamera> virtualCamera;
    float initialFOV = minFOV;
    float baseAspect = 0.5f;
    float lastAspect = 0.0f;
};
