#pragma once
// Adapts a virtual camera's field of view (or orthographic size) to screens of other proportions
// than the reference, in one of five modes.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/render/VirtualCamera.h"

namespace Tamsel::CameraScaler {

class CameraScaler : public engine::Component {
public:
    enum class WorkingMode { ConstantHeight = 0, ConstantWidth = 1, MatchWidthOrHeight = 2, Expand = 3, Shrink = 4 };

    glm::vec2 ReferenceResolution{720.0f, 1280.0f};
    WorkingMode Mode = WorkingMode::ConstantWidth;
    float MatchWidthOrHeight = 0.5f;  // used clamped to [0, 1]

    void Awake() override;

    float CameraZoom() const { return cameraZoom; }
    void SetCameraZoom(float zoom);
    float HorizontalFov() const { return horizontalFov; }
    float HorizontalSize() const { return initialSize * targetAspect; }

    // Degrees in, degrees out.
    static float CalcHorizontalFov(float verticalFov, float aspect);
    static float CalcVerticalFov(float horizontalFov, float aspect);

    void UpdatePerspective();
    void UpdateOrthographic();

private:
    engine::Handle<engine::VirtualCamera> virtualCamera;
    float targetAspect = 720.0f / 1280.0f;
    float cameraZoom = 1.0f;
    float initialSize = 5.0f;
    float initialFov = 60.0f;
    float horizontalFov = 60.0f;
};

}  // namespace Tamsel::CameraScaler
