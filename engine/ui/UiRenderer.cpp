#include "engine/ui/UiRenderer.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/render/WorldBar.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/UiLayout.h"

namespace engine::ui {

UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() = default;

void UiRenderer::Build(Scene& scene, int width, int height) {
    UiFonts& fonts = UiFonts::Get();
    if (!_list) {
        _list = std::make_unique<ImDrawList>(fonts.SharedData());
        _data = std::make_unique<ImDrawData>();
    }
    ImDrawList& list = *_list;
    list._ResetForNewFrame();
    list.PushClipRect(ImVec2(0, 0), ImVec2(float(width), float(height)));

    // World labels lie in the 3D view, under every canvas.
    AddWorldLabels(scene, list, width, height);

    auto items = UiLayout::Update(scene, width, height);
    _elements = int(items.size());
    UiDrawContext ctx(list, width, height);
    Camera* cam = nullptr;
    glm::mat4 viewProj(1.0f);
    bool haveCam = false;
    bool clipping = false;
    glm::vec2 clipMin(0.0f), clipMax(0.0f);
    for (const UiDrawItem& item : items) {
        Graphic* g = item.graphic;
        if (item.clipped != clipping || (item.clipped && (item.clipMin != clipMin || item.clipMax != clipMax))) {
            if (clipping) list.PopClipRect();
            clipping = item.clipped;
            clipMin = item.clipMin;
            clipMax = item.clipMax;
            // Draw lists run y down.
            if (clipping)
                list.PushClipRect(ImVec2(clipMin.x, float(height) - clipMax.y), ImVec2(clipMax.x, float(height) - clipMin.y), true);
        }
        if (item.worldSpace) {
            if (!haveCam) {
                cam = Camera::Main(scene);
                if (cam) viewProj = cam->ViewProjection();
                haveCam = true;
            }
            if (!cam) continue;
            ctx.Begin(viewProj * g->transform().LocalToWorld(), item.alpha, true);
        } else {
            ctx.Begin(g->transform().LocalToWorld(), item.alpha);
        }
        Scene::Guard(g, "Populate", [&] { g->Populate(ctx); });
    }
    if (clipping) list.PopClipRect();
    if (list.CmdBuffer.Size > 0 && list.CmdBuffer.back().ElemCount == 0) list.CmdBuffer.pop_back();

    _lists.assign(1, &list);
    ImDrawData& d = *_data;
    d.Valid = true;
    d.CmdLists = _lists.data();
    d.CmdListsCount = 1;
    d.TotalVtxCount = list.VtxBuffer.Size;
    d.TotalIdxCount = list.IdxBuffer.Size;
    d.DisplayPos = ImVec2(0, 0);
    d.DisplaySize = ImVec2(float(width), float(height));
    d.FramebufferScale = ImVec2(1, 1);
}

ImDrawData* UiRenderer::DrawData() { return _data.get(); }

int UiRenderer::VertexCount() const { return _list ? _list->VtxBuffer.Size : 0; }

void UiRenderer::AddWorldLabels(Scene& scene, ImDrawList& list, int width, int height) {
    std::vector<engine::WorldText*> texts;
    std::vector<engine::WorldBar*> bars;
    engine::ComponentRegistry<engine::WorldText>::ForEach(scene, [&](engine::WorldText* t) { texts.push_back(t); });
    engine::ComponentRegistry<engine::WorldBar>::ForEach(scene, [&](engine::WorldBar* b) { bars.push_back(b); });
    if (texts.empty() && bars.empty()) return;
    Camera* cam = Camera::Main(scene);
    if (!cam) return;
    glm::mat4 vp = cam->ViewProjection();
    glm::vec3 camUp = cam->transform().Up();
    auto project = [&](const glm::vec3& w, glm::vec2& out, float& depth) {
        glm::vec4 c = vp * glm::vec4(w, 1.0f);
        if (c.w <= 1e-4f) return false;
        out = {(c.x / c.w * 0.5f + 0.5f) * float(width), float(height) - (c.y / c.w * 0.5f + 0.5f) * float(height)};
        depth = c.w;
        return true;
    };
    struct Label {
        float depth;
        std::function<void()> draw;
    };
    std::vector<Label> labels;
    UiDrawContext ctx(list, width, height);
    for (engine::WorldBar* b : bars) {
        if (!b->IsActiveAndEnabled()) continue;
        glm::vec3 p = b->transform().Position() + b->offset;
        glm::vec2 s, up;
        float depth, d2;
        if (!project(p, s, depth) || !project(p + camUp * b->height, up, d2)) continue;
        float pxPerUnit = std::abs(s.y - up.y) / std::max(b->height, 1e-4f);
        float w = b->width * pxPerUnit, h = b->height * pxPerUnit;
        labels.push_back({depth, [&ctx, s, w, h, b] {
                              ctx.Begin(glm::mat4(1.0f), 1.0f);
                              // Screen rectangle given in y-up pixels to the context.
                              float sh = ctx.ToScreen({0, 0}).y;
                              float y = sh - s.y;
                              ctx.Quad(Rect{s.x - w * 0.5f, y - h * 0.5f, w, h}, nullptr, {0, 0}, {1, 1}, b->backColor);
                              float inset = std::max(1.0f, h * 0.12f);
                              ctx.Quad(Rect{s.x - w * 0.5f + inset, y - h * 0.5f + inset, (w - 2 * inset) * b->Fill(), h - 2 * inset},
                                       nullptr, {0, 0}, {1, 1}, b->fillColor);
                          }});
    }
    for (engine::WorldText* t : texts) {
        if (!t->IsActiveAndEnabled() || t->text.empty()) continue;
        glm::vec3 p = t->transform().Position();
        glm::vec2 s, up;
        float depth, d2;
        if (!project(p, s, depth) || !project(p + camUp * t->fontSize, up, d2)) continue;
        float px = std::abs(s.y - up.y);
        labels.push_back({depth, [&ctx, s, px, t] {
                              ctx.Begin(glm::mat4(1.0f), 1.0f);
                              float y = ctx.ToScreen({0, 0}).y - s.y;
                              std::vector<TextRun> runs = ParseRichText(t->text, TextStyle{t->color, t->bold, px});
                              Rect r{s.x - 500.0f, y - px, 1000.0f, px * 2.0f};
                              ctx.TextRuns(r, runs, {TextAnchor::MiddleCenter, false, 1.0f, t->outlineColor});
                          }});
    }
    std::stable_sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) { return a.depth > b.depth; });
    for (auto& l : labels) l.draw();
}

}  // namespace engine::ui
