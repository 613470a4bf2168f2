/*
 * Fills one ImGui draw list with the scene's world labels and interface graphics, and wraps it in
 * draw data for a backend. Build resets the list, adds the labels, runs the layout and lets each
 * graphic populate the list through a shared context. The draw data points into members of the
 * renderer, so it describes the latest Build and changes with the next one. Before the first Build
 * there is no draw data and the vertex count is zero.
 */
#include "engine/ui/UiRenderer.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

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

namespace {
// The roll about the z axis of a rotation, in radians: the angle the rotated x axis makes in
// the xy plane.
float WorldTextRoll(const glm::quat& rotation) {
    glm::vec3 right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    // An x axis pointing straight along z has no direction in the xy plane, so the roll is taken
    // as zero.
    if (std::abs(right.x) < 1e-6f && std::abs(right.y) < 1e-6f) return 0.0f;
    return std::atan2(right.y, right.x);
}

// Turns the vertices added since `first` about a screen point (y down), counter-clockwise as seen.
void RotateVertices(ImDrawList& list, int first, glm::vec2 centre, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    for (int i = first; i < list.VtxBuffer.Size; ++i) {
        ImVec2& p = list.VtxBuffer[i].pos;
        float dx = p.x - centre.x, dy = p.y - centre.y;
        p = ImVec2(centre.x + dx * c + dy * s, centre.y - dx * s + dy * c);
    }
}
}  // namespace

UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() = default;

void UiRenderer::Build(Scene& scene, int width, int height) {
    UiFonts& fonts = UiFonts::Get();
    if (!_list) {
        _list = std::make_unique<ImDrawList>(fonts.SharedData());
        _data = std::make_unique<ImDrawData>();
    }
    ImDrawList& list = *_list;
    // The list is reused between builds. The reset also empties its clip stack, so the full-screen
    // rectangle has to be pushed again.
    list._ResetForNewFrame();
    list.PushClipRect(ImVec2(0, 0), ImVec2(float(width), float(height)));

    // World labels lie in the 3D view, under every canvas.
    AddWorldLabels(scene, list, width, height);

    auto items = UiLayout::Update(scene, width, height);
    _elements = int(items.size());
    UiDrawContext ctx(list, width, height);
    Camera* cam = nullptr;
    glm::mat4 viewProj(1.0f);
    // Records that the lookup was made, not that it succeeded, so the main camera is searched for
    // at most once per build.
    bool haveCam = false;
    bool clipping = false;
    glm::vec2 clipMin(0.0f), clipMax(0.0f);
    for (const UiDrawItem& item : items) {
        Graphic* g = item.graphic;
        // The clip changes only when it differs from the previous item's, so neighbours under one
        // mask share it. The old one is popped first, keeping at most one above the screen's own.
        // In a height of 600, a top edge at 500 becomes y = 100.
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
            // Without a main camera, world-space graphics are left out, though they are still
            // counted in _elements.
            if (!cam) continue;
            ctx.Begin(viewProj * g->transform().LocalToWorld(), item.alpha, true);
        } else {
            ctx.Begin(g->transform().LocalToWorld(), item.alpha);
        }
        Scene::Guard(g, "Populate", [&] { g->Populate(ctx); });
    }
    if (clipping) list.PopClipRect();
    // Covers the canvas graphics alone, since the world labels were drawn through a context of
    // their own.
    _coversScreen = ctx.CoversScreen();
    // Drops a trailing command that would draw nothing.
    if (list.CmdBuffer.Size > 0 && list.CmdBuffer.back().ElemCount == 0) list.CmdBuffer.pop_back();

    // Kept in a member because the draw data stores only a pointer to this array.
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

// Projects every usable bar and text, then draws them from far to near. Drawing is deferred in
// closures because the order is known only once all have been collected.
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
        // Points at or behind the camera's plane are refused, as dividing by their w would mirror
        // them or blow up.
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
        // A second point, one bar height away along the camera's up direction, shows how large the
        // bar appears at its distance.
        if (!project(p, s, depth) || !project(p + camUp * b->height, up, d2)) continue;
        // A bar 0.5 units high that spans 20 pixels gives 40 pixels per unit, which then sizes its
        // width too.
        float pxPerUnit = std::abs(s.y - up.y) / std::max(b->height, 1e-4f);
        float w = b->width * pxPerUnit, h = b->height * pxPerUnit;
        // The position and sizes are copied because they are gone when the closure runs; the
        // context and the bar are used in place and must last until the final loop.
        labels.push_back({depth, [&ctx, s, w, h, b] {
                              // With an identity matrix the context's units are screen pixels with
                              // y up, so its origin maps to the bottom edge and sh is the screen
                              // height.
                              ctx.Begin(glm::mat4(1.0f), 1.0f);
                              // Screen rectangle given in y-up pixels to the context.
                              float sh = ctx.ToScreen({0, 0}).y;
                              float y = sh - s.y;
                              ctx.Quad(Rect{s.x - w * 0.5f, y - h * 0.5f, w, h}, nullptr, {0, 0}, {1, 1}, b->backColor);
                              // The margin is 12% of the height but at least one pixel. A bar of
                              // 100 by 20 gets 2.4, and a fill of 0.5 is then 95.2 * 0.5 = 47.6
                              // pixels wide.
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
        // The transform's world scale sizes the text and its roll about z turns it on screen.
        glm::vec3 scale = t->transform().LossyScale();
        float px = std::abs(s.y - up.y) * std::abs(scale.y);
        // Written as a negation so that a size that is not a number is skipped too.
        if (!(px > 0.01f)) continue;
        float roll = WorldTextRoll(t->transform().Rotation());
        labels.push_back({depth, [&ctx, &list, s, px, roll, t] {
                              ctx.Begin(glm::mat4(1.0f), 1.0f);
                              float y = ctx.ToScreen({0, 0}).y - s.y;
                              std::vector<TextRun> runs = ParseRichText(t->text, TextStyle{t->color, t->bold, px});
                              // Centred on the projected point. With centred alignment and no
                              // wrapping, the width of 1000 does not limit the text.
                              Rect r{s.x - 500.0f, y - px, 1000.0f, px * 2.0f};
                              // Everything from here on belongs to this label, so the roll turns
                              // its glyphs and outline without touching earlier ones.
                              int first = list.VtxBuffer.Size;
                              ctx.TextRuns(r, runs, {TextAnchor::MiddleCenter, false, 1.0f, t->outlineColor});
                              if (std::abs(roll) > 1e-4f) RotateVertices(list, first, glm::vec2(s.x, s.y), roll);
                          }});
    }
    // Larger depth first, so nearer labels cover farther ones. At equal depth bars stay under
    // texts, as they were added first.
    std::stable_sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) { return a.depth > b.depth; });
    for (auto& l : labels) l.draw();
}

}  // namespace engine::ui
