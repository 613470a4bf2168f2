/*
 * Builds view and projection matrices from a camera's transform and lens, converts between world
 * and screen points with them, and finds cameras by scene. Enabled cameras enter one list shared
 * by all scenes, in the order they were enabled, and leave it when disabled. Main and
 * TargetCameras filter that list by scene, active state and render target, so a camera with a
 * target can only be found through the latter.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
std::vector<Handle<Camera>>& Cameras() {
    static std::vector<Handle<Camera>> cameras;
    return cameras;
}
}  // namespace

float LensSettings::Aspect() const { return aspect > 0.0f ? aspect : Screen::Aspect(); }

glm::mat4 Camera::ViewMatrix() const {
    // The world is left-handed (x right, y up, z forward); GL's view space looks along -z. The
    // flip of z mirrors the winding, so backends treat clockwise triangles as front faces.
    glm::vec3 eye = transform().Position();
    // The conjugate of a unit quaternion is its inverse, so this undoes the camera's rotation
    // after the translation has moved the eye to the origin.
    glm::mat4 rot = glm::mat4_cast(glm::conjugate(transform().Rotation()));
    glm::mat4 view = rot * glm::translate(glm::mat4(1.0f), -eye);
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * view;
}

glm::mat4 Camera::ProjectionMatrix() const {
    float aspect = lens.Aspect();
    if (lens.orthographic) {
        // The size is a half height: 5 at aspect 0.5625 spans 10 units vertically and 5.625
        // horizontally.
        float h = lens.orthographicSize, w = h * aspect;
        return glm::ortho(-w, w, -h, h, lens.nearClipPlane, lens.farClipPlane);
    }
    // A perspective matrix degenerates at 0 and 180 degrees, so the angle is kept between them.
    float fov = std::clamp(lens.fieldOfView, 1.0f, 179.0f);
    return glm::perspective(glm::radians(fov), aspect, lens.nearClipPlane, lens.farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 clip = ViewProjection() * glm::vec4(world, 1.0f);
    // A point in the camera's own plane has w 0 in perspective; a tiny w avoids the division by
    // zero.
    float w = clip.w != 0.0f ? clip.w : 1e-6f;
    glm::vec3 ndc = glm::vec3(clip) / w;
    glm::vec3 view = glm::vec3(ViewMatrix() * glm::vec4(world, 1.0f));
    // View space looks along -z, so negating z makes the distance positive ahead of the camera and
    // negative behind it. An ndc.x of 0.5 on a 540 pixel wide screen gives 405.
    return {(ndc.x * 0.5f + 0.5f) * float(Screen::Width()), (ndc.y * 0.5f + 0.5f) * float(Screen::Height()), -view.z};
}

// Unprojects the pixel at both clip planes and joins the two points, which works for either
// projection. The ray starts on the near plane, not at the eye.
Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    glm::mat4 inv = glm::inverse(ViewProjection());
    float x = screen.x / float(Screen::Width()) * 2.0f - 1.0f;
    float y = screen.y / float(Screen::Height()) * 2.0f - 1.0f;
    glm::vec4 nearP = inv * glm::vec4(x, y, -1.0f, 1.0f);
    glm::vec4 farP = inv * glm::vec4(x, y, 1.0f, 1.0f);
    glm::vec3 a = glm::vec3(nearP) / nearP.w, b = glm::vec3(farP) / farP.w;
    return {a, glm::normalize(b - a)};
}

bool Camera::IsInFront(const glm::vec3& world) const {
    return glm::dot(world - transform().Position(), transform().Forward()) > lens.nearClipPlane;
}

void Camera::OnEnable() { Cameras().push_back(Handle<Camera>(this)); }

void Camera::OnDisable() {
    // Entries whose camera is gone are dropped along the way.
    std::erase_if(Cameras(), [this](auto& h) { return !h || h.Get() == this; });
}

Camera* Camera::Main(const Scene& scene) {
    Camera* first = nullptr;
    for (auto& h : Cameras()) {
        Camera* c = h.Get();
        if (!c || &c->GetScene() != &scene || !c->IsActiveAndEnabled() || c->targetTexture) continue;
        // A tagged camera wins at once, wherever it stands in the list; the first untagged one is
        // only the fallback.
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::TargetCameras(const Scene& scene) {
    std::vector<Camera*> out;
    for (auto& h : Cameras()) {
        Camera* c = h.Get();
        if (c && &c->GetScene() == &scene && c->IsActiveAndEnabled() && c->targetTexture) out.push_back(c);
    }
    return out;
}

Camera* Camera::Main() { return Scene::Current() ? Main(*Scene::Current()) : nullptr; }

}  // namespace engine
