/*
 * Fits a virtual camera's lens to the screen shape. Awake records the authored angle and size and
 * derives the horizontal angle seen at the reference aspect; the two update methods then compute
 * the lens from these records, the current aspect, the mode and the zoom. The lens must hold its
 * authored values before Awake runs.
 */
#include "CameraScaler/CameraScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Tamsel::CameraScaler {

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
}  // namespace

// The aspect scales the tangent of the half angle, not the angle itself: 60 degrees vertical at
// 16:9 gives about 91.5 horizontal. CalcVerticalFov is the inverse and turns 91.5 at 4:3 into
// about 75.2.
float CameraScaler::CalcHorizontalFov(float v, float a) { return 2.0f * std::atan(std::tan(v * kDegToRad / 2.0f) * a) * kRadToDeg; }
float CameraScaler::CalcVerticalFov(float h, float a) { return 2.0f * std::atan(std::tan(h * kDegToRad / 2.0f) / a) * kRadToDeg; }

void CameraScaler::Awake() {
    virtualCamera = GetComponent<engine::VirtualCamera>();
    engine::VirtualCamera* camera = virtualCamera.Get();
    if (!camera) {
        engine::Log::Error("CameraScaler.Awake: \"{0}\" has no virtual camera.", gameObject().Path());
        return;
    }
    // A reference that is not positive is logged and targetAspect keeps its earlier value; the
    // set-up still goes on.
    if (ReferenceResolution.x > 0.0f && ReferenceResolution.y > 0.0f)
        targetAspect = ReferenceResolution.x / ReferenceResolution.y;
    else
        engine::Log::Error("CameraScaler.Awake: the reference resolution {0}x{1} is not positive.",
                           ReferenceResolution.x, ReferenceResolution.y);
    initialFov = camera->lens.fieldOfView;
    initialSize = camera->lens.orthographicSize;
    // The horizontal angle the reference screen shows, so that ConstantWidth gives back the
    // authored vertical angle at the reference shape.
    horizontalFov = CalcHorizontalFov(initialFov, targetAspect);
    UpdatePerspective();
}

// The zoom is absolute: each update starts from the recorded values, so setting 2 twice equals
// setting it once. It is stored even when there is no camera.
void CameraScaler::SetCameraZoom(float zoom) {
    cameraZoom = zoom;
    engine::VirtualCamera* camera = virtualCamera.Get();
    if (camera && camera->lens.orthographic)
        UpdateOrthographic();
    else
        UpdatePerspective();
}

// With 60 degrees authored for 16:9 and a 4:3 screen, width is about 75.2. ConstantHeight and
// Shrink then give 60, ConstantWidth and Expand 75.2, and a match of 0.5 gives 67.6. A zoom of 2
// halves each result.
void CameraScaler::UpdatePerspective() {
    engine::VirtualCamera* camera = virtualCamera.Get();
    if (!camera) return;
    const float a = camera->lens.Aspect();
    const float z = cameraZoom;
    const float m = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
    const float width = CalcVerticalFov(horizontalFov, a);
    float fov = initialFov / z;
    switch (Mode) {
        case WorkingMode::ConstantHeight: fov = initialFov / z; break;
        case WorkingMode::ConstantWidth: fov = width / z; break;
        case WorkingMode::MatchWidthOrHeight: fov = (initialFov + (width - initialFov) * m) / z; break;
        case WorkingMode::Expand: fov = (targetAspect > a ? width : initialFov) / z; break;
        case WorkingMode::Shrink: fov = (a > targetAspect ? width : initialFov) / z; break;
    }
    camera->lens.fieldOfView = fov;
}

// Size is linear in the aspect ratio, so no tangents are needed. A size of 5 authored for 16:9 has
// r = 1.33 on a 4:3 screen: Expand gives about 6.67 and Shrink stays at 5.
void CameraScaler::UpdateOrthographic() {
    engine::VirtualCamera* camera = virtualCamera.Get();
    if (!camera) return;
    const float a = camera->lens.Aspect();
    const float s = initialSize, z = cameraZoom;
    const float r = targetAspect / a;
    const float m = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
    float size = s / z;
    switch (Mode) {
        case WorkingMode::ConstantHeight: size = s / z; break;
        case WorkingMode::ConstantWidth: size = s * r / z; break;
        case WorkingMode::MatchWidthOrHeight: size = (s + (s * r - s) * m) / z; break;
        case WorkingMode::Expand: size = (targetAspect > a ? s * r : s) / z; break;
        case WorkingMode::Shrink: size = (targetAspect < a ? s * r : s) / z; break;
    }
    camera->lens.orthographicSize = size;
}

}  // namespace Tamsel::CameraScaler
