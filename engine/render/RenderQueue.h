#pragma once
// What one frame draws, gathered from the scene and sorted: opaque meshes by shading kind and
// each kind front to back, then transparent meshes, particles and lines back to front. Backends
// only consume it.
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Scene;

struct MeshDraw {
    const Mesh* mesh = nullptr;
    MeshRef meshRef;  // keeps the mesh alive for the backend's buffer cache
    glm::mat4 model{1.0f};
    Color color{1.0f};
    Color emission{0.0f};
    BlendMode blend = BlendMode::Opaque;
    bool unlit = false;
    bool doubleSided = false;
    float viewDepth = 0.0f;  // distance along the view direction
};

// A camera-facing quad (particles) or a ribbon vertex strip (lines, trails).
struct BillboardDraw {
    glm::vec3 center{0.0f};
    float size = 1.0f;
    Color color{1.0f};
    BlendMode blend = BlendMode::Additive;
    float viewDepth = 0.0f;
};

struct RibbonDraw {
    std::vector<glm::vec3> points;
    std::vector<float> widths;
    std::vector<Color> colors;
    float viewDepth = 0.0f;
};

struct LightingState {
    glm::vec3 direction{0.3f, -1.0f, 0.4f};  // travel direction of the light
    Color color{1.0f};
    float intensity = 1.0f;
    Color ambient{0.4f, 0.4f, 0.45f, 1.0f};
};

class RenderQueue {
public:
    // Gathers every visible renderer of the scene as seen from the camera; meshes wholly outside
    // its view are left out.
    void Build(const Scene& scene, const Camera& camera);
    void Clear();
    // The order of the opaque draws' kinds: faceted meshes drawn single-sided (lit per triangle)
    // first, then other single-sided meshes, then double-sided ones; the backend's program and
    // face culling follow the kind.
    static int ShadingKind(const MeshDraw& d);

    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> transparent;
    std::vector<BillboardDraw> billboards;
    std::vector<RibbonDraw> ribbons;
    LightingState lighting;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Meshes left out because they lie wholly outside the camera's view.
    int culled = 0;
    // Round meshes small on screen are drawn from coarser copies (Mesh::Detail). A queue that is
    // only counted, never drawn, leaves this off and makes no copies.
    bool levelsOfDetail = true;

private:
    // The ribbons of the frame before, emptied: the next frame fills their lists again instead
    // of allocating new ones for every line and trail.
    std::vector<RibbonDraw> _spareRibbons;
    RibbonDraw TakeRibbon();
};

}  // namespace engine
