/*
 * Runs a scene's renderer once a frame and writes pictures to disk. Install keeps the renderer in
 * a service on the scene, and a hook in the render phase calls its RenderFrame. The null renderer
 * goes through the same queue building and only counts the result.
 */
#include "engine/render/Renderer.h"

#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

namespace {
struct RenderService : SceneService {
    std::unique_ptr<Renderer> renderer;
    HookId hook;
};
}  // namespace

void NullRenderer::RenderFrame(Scene& scene) {
    _stats = {};
    if (Camera* cam = Camera::Main(scene)) {
        RenderQueue q;
        q.levelsOfDetail = false;  // nothing is drawn
        q.Build(scene, *cam);
        _stats.meshDraws = int(q.opaque.size() + q.transparent.size());
        _stats.transparentDraws = int(q.transparent.size());
        _stats.billboards = int(q.billboards.size());
        _stats.ribbons = int(q.ribbons.size());
    }
    if (_buildInterface) {
        static ui::UiRenderer ui;
        ui.Build(scene, Screen::Width(), Screen::Height());
        _stats.uiVertices = ui.VertexCount();
    }
}

void RenderSystem::Install(Scene& scene, std::unique_ptr<Renderer> renderer) {
    auto* service = scene.GetService<RenderService>();
    if (!service) service = scene.SetService(std::make_unique<RenderService>());
    service->renderer = std::move(renderer);
    // The hook is added once per service. It looks the service up again each frame, so a second
    // Install swaps the renderer without drawing twice.
    if (!service->hook) {
        Scene* s = &scene;
        service->hook = scene.AddHook(FramePhase::Render, [s] {
            auto* svc = s->GetService<RenderService>();
            if (svc && svc->renderer) svc->renderer->RenderFrame(*s);
        });
    }
}

Renderer* RenderSystem::Get(const Scene& scene) {
    auto* service = scene.GetService<RenderService>();
    return service ? service->renderer.get() : nullptr;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // The byte count is worked out in size_t, since the int product could overflow. A 540x960
    // picture needs 2,073,600 bytes; a longer buffer passes and its tail is ignored.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        Log::Error("WritePng: no image of {0}x{1} to write to {2}.", width, height, path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("WritePng: could not write {0}.", path);
        return false;
    }
    return true;
}

}  // namespace engine
