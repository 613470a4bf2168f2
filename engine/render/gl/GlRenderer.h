#pragma once
// The OpenGL 3.3 core backend: lit meshes, particles, lines and trails through the main camera,
// then the interface draw lists through ImGui's OpenGL 3 renderer. Needs a current context.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

class GlRenderer : public Renderer {
public:
    GlRenderer();
    ~GlRenderer() override;
    // Compiles the shaders and sets up ImGui's renderer. False (logged) on failure.
    bool Init();
    const char* Name() const override { return "opengl"; }
    void RenderFrame(Scene& scene) override;
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
    // Drawable size in pixels; the window sets it on resize.
    void SetViewport(int width, int height);
    // Waits until every command issued so far has finished (frame timing).
    void Finish();
    // Hands every command issued so far to the driver without waiting for it; WaitFlushed then
    // waits until those commands have finished (a window shows a frame only once it is drawn,
    // and no more than one frame is ever waiting to be drawn).
    void Flush();
    void WaitFlushed();

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        std::weak_ptr<const Mesh> owner;
    };
    GpuMesh* Upload(const Mesh& mesh);
    void DrawMeshes(const std::vector<MeshDraw>& draws, const RenderQueue& q, bool transparent);
    void DrawBillboards(const RenderQueue& q);
    void DrawRibbons(const RenderQueue& q);
    void UploadSpritePages();
    void DropStaleMeshes();
    // Draws every enabled camera that has a target into it (before the screen pass).
    void RenderTargets(Scene& scene);
    // timed: the screen's pass, whose draws GAME_FRAME_PHASES measures kind by kind.
    void DrawQueue(const RenderQueue& q, bool timed);
    void DropStaleTargets();

    // A lit mesh program and its uniforms.
    struct MeshProgram {
        unsigned id = 0;
        int viewProj = -1, lightDir = -1, lightColor = -1, ambient = -1;
        int model = -1, normal = -1, color = -1, emission = -1, unlit = -1;
        static MeshProgram Make(unsigned program);
    };
    MeshProgram _meshProgram;   // lit per pixel
    MeshProgram _facetProgram;  // faceted meshes: lit per triangle
    unsigned _flatProgram = 0;
    int _flatViewProj = -1, _flatRound = -1;
    unsigned _dynVao = 0, _dynVbo = 0;
    std::unordered_map<uint64_t, GpuMesh> _meshes;
    struct GpuTarget {
        unsigned fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        std::weak_ptr<RenderTexture> owner;
    };
    std::unordered_map<const RenderTexture*, GpuTarget> _targets;
    RenderQueue _targetQueue;
    std::vector<unsigned> _pageTextures;
    std::vector<uint64_t> _pageVersions;
    int _width = 540, _height = 960;
    bool _ready = false;
    RenderQueue _queue;
    ui::UiRenderer _ui;
    int _frame = 0;
    unsigned _flushQuery = 0;  // ends with the commands of the last Flush
    bool _flushPending = false;
};

}  // namespace engine
