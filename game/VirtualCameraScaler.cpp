/*
 * Raises a camera's field of view as the screen gets narrower than the reference. Awake records
 * the starting angle and the reference aspect, and Update recomputes the angle when the screen
 * aspect changes.
 */
#include "VirtualCameraScaler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"

void VirtualCameraScaler::Awake() {
    virtualCamera = GetComponent<engine::VirtualCamera>();
    if (ReferenceResolution.x > 0.0f && ReferenceResolution.y > 0.0f)
        baseAspect = ReferenceResolution.x / ReferenceResolution.y;
    else
        engine::Log::Error("VirtualCameraScaler.Awake: the reference resolution {0}x{1} is not positive.",
                           ReferenceResolution.x, ReferenceResolution.y);
    engine::VirtualCamera* camera = virtualCamera.Get();
    if (!camera) {
        engine::Log::Error("VirtualCameraScaler.Awake: \"{0}\" has no virtual camera.", gameObject().Path());
        return;
    }
    initialFOV = std::max(camera->lens.fieldOfView, minFOV);
}

void VirtualCameraScaler::Update() {
    const float aspect = float(engine::Screen::Width()) / float(engine::Screen::Height());
    if (aspect == lastAspect) return;
    lastAspect = aspect;
    UpdateCameraFOV(aspect);
}

void VirtualCameraScaler::UpdateCameraFOV(float aspect) {
    engine::VirtualCamera* camera = virtualCamera.Get();
    // The negated test also turns away NaN, which a 0 by 0 screen gives.
    if (!camera || !(aspect > 0.0f)) return;
    // With reference 0.5 and aspect 0.4 the factor is 1.25, so 60 degrees become 75. Scaling
    // starts from initialFOV, so repeated changes don't add up.
    camera->lens.fieldOfView = std::max(initialFOV * std::max(baseAspect / aspect, 1.0f), minFOV);
}
