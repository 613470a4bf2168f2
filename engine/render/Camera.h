#pragma once
// The real camera that renders the scene. Its pose and lens are written by the camera brain on
// the same object (when there is one) in the camera phase of the frame.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;  // unit
};

struct LensSettings {
    float fieldOfView = 60.0f;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the vertical extent
    float nearClipPlane = 0.1f;
    float farClipPlane = 500.0f;
    // 0: the screen's aspect.
    float aspect = 0.0f;
    float Aspect() const;
};

// A colour and depth target of its own for a camera. The backend makes the GL objects on first
// use and puts the colour texture's name in nativeTexture (0 for a backend that draws nothing).
struct RenderTexture {
    int width = 256;
    int height = 256;
    uintptr_t nativeTexture = 0;
};
using RenderTextureRef = std::shared_ptr<RenderTexture>;
inline RenderTextureRef MakeRenderTexture(int width, int height) {
    auto t = std::make_shared<RenderTexture>();
    t->width = width;
    t->height = height;
    return t;
}

class Camera : public Component {
public:
    LensSettings lens;
    Color backgroundColor{0.16f, 0.18f, 0.22f, 1.0f};
    // The layers this camera draws: bit n for layer n.
    uint32_t cullingMask = 0xFFFFFFFFu;
    // When set, the camera draws into this target before the frame instead of onto the screen
    // (its background alpha is kept), and it is never the main camera.
    RenderTextureRef targetTexture;
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u); }

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    // Screen points are in pixels with the origin at the bottom left (z: distance from camera).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    // True when the point is in front of the camera.
    bool IsInFront(const glm::vec3& world) const;

    // The main camera: the enabled camera tagged "MainCamera", else the first enabled camera.
    static Camera* Main();
    static Camera* Main(const Scene& scene);
    // The enabled cameras of the scene that draw into a target, in the order they were enabled.
    static std::vector<Camera*> TargetCameras(const Scene& scene);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
