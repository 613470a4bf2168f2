/*
 * Resolves the rectangles of the enabled root canvases and gathers their graphics in draw order.
 * Update prepares each root, then Walker::Visit goes down the hierarchy, passing rectangle, order,
 * alpha, raycast flags and clip from parent to child. An element is sized and its children
 * arranged before the walk enters them, because they are laid out against its rectangle. Parts
 * caches the component lookups that each visit needs.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

const RectTransform::LayoutParts& RectTransform::Parts() {
    GameObject& o = gameObject();
    LayoutParts& p = _parts;
    // The cache holds only while the object's component version is unchanged and none of the
    // cached components has been destroyed; otherwise everything is looked up again.
    bool valid = p.valid && p.componentsVersion == o.ComponentsVersion();
    if (valid) {
        const Component* kept[] = {p.fitter, p.canvas, p.group, p.layout, p.mask};
        for (const Component* c : kept) valid = valid && (!c || !c->IsDestroyed());
        for (const Graphic* g : p.graphics) valid = valid && !g->IsDestroyed();
    }
    if (valid) return p;
    p.componentsVersion = o.ComponentsVersion();
    p.valid = true;
    p.fitter = o.GetComponent<ContentSizeFitter>();
    p.canvas = o.GetComponent<Canvas>();
    p.group = o.GetComponent<CanvasGroup>();
    p.layout = o.GetComponent<LayoutGroup>();
    p.mask = o.GetComponent<RectMask2D>();
    p.graphics = o.GetComponents<Graphic>();
    return p;
}

namespace {
struct Clip {
    bool on = false;
    glm::vec2 min{0.0f}, max{0.0f};
};

struct Walker {
    std::vector<UiDrawItem>& out;
    int screenW, screenH;
    bool worldSpace = false;

    // Inherited state is passed by value, so what a child changes reaches its own subtree but not
    // its siblings.
    void Visit(RectTransform& rt, const Rect& parentRect, int order, float alpha, bool blocks, bool interactable,
               bool isRoot, Clip clip) {
        GameObject& o = rt.gameObject();
        const RectTransform::LayoutParts& parts = rt.Parts();
        if (auto* fitter = parts.fitter) fitter->Fit();
        // Fitting comes first so that the rectangle read below reflects it. A root was already
        // placed by ApplyRootLayout.
        if (!isRoot) rt.ApplyLayout(parentRect);
        // A disabled nested canvas is as if it were not there: its subtree draws with the parent.
        if (auto* canvas = parts.canvas; canvas && !isRoot && canvas->Enabled())
            order = canvas->EffectiveSortingOrder();
        if (auto* group = parts.group; group && group->Enabled()) {
            // Ignoring parents resets the inherited state before this group's own values apply:
            // under a parent alpha of 0.5, a group alpha of 0.5 gives 0.25 normally and 0.5 here.
            if (group->ignoreParentGroups) {
                alpha = 1.0f;
                blocks = true;
                interactable = true;
            }
            alpha *= group->alpha;
            blocks = blocks && group->blocksRaycasts;
            interactable = interactable && group->interactable;
        }
        Rect rect = rt.GetRect();
        if (auto* layout = parts.layout; layout && layout->Enabled()) layout->Arrange(rt, rect);
        // An object's own graphics go in before those of its children, so at equal order the
        // children draw on top.
        for (auto* g : parts.graphics)
            if (g->Enabled()) out.push_back({g, order, alpha, blocks, interactable, worldSpace, clip.on, clip.min, clip.max});
        // Applied after the object's own graphics were added, so the mask clips its descendants
        // only.
        if (auto* mask = parts.mask; mask && mask->Enabled()) {
            Rect sr = rt.ScreenRect();
            Clip next{true, sr.Min(), sr.Max()};
            if (clip.on) {
                // Nested masks intersect: 0 to 100 inside 50 to 200 leaves 50 to 100.
                next.min = glm::max(next.min, clip.min);
                next.max = glm::min(next.max, clip.max);
            }
            clip = next;
        }
        for (Transform* child : o.transform().Children()) {
            GameObject& c = child->gameObject();
            // Skipping an inactive child cuts off its whole subtree, so checking the object's own
            // flag is enough.
            if (!c.ActiveSelf() || c.IsDestroyed()) continue;
            // A child without a RectTransform ends the walk there, together with everything
            // beneath it.
            if (auto* crt = c.GetComponent<RectTransform>())
                Visit(*crt, rect, order, alpha, blocks, interactable, false, clip);
        }
    }
};
}  // namespace

std::vector<UiDrawItem> UiLayout::Update(Scene& scene, int screenWidth, int screenHeight) {
    std::vector<UiDrawItem> out;
    // Higher sorting orders draw later (on top); equal orders keep scene order.
    std::vector<Canvas*> roots = Canvas::EnabledRoots(scene);
    Walker w{out, screenWidth, screenHeight};
    for (Canvas* c : roots) {
        // A canvas made without a rectangle gets one: the screen's.
        RectTransform* rt = c->Rect();
        if (!rt) rt = c->gameObject().AddComponent<RectTransform>();
        if (c->renderMode == RenderMode::ScreenSpaceOverlay) {
            float s = Canvas::ComputeScaleFactor(c->scaleMode, c->referenceResolution, c->matchWidthOrHeight,
                                                 c->constantScaleFactor, screenWidth, screenHeight);
            Transform& t = c->transform();
            // The canvas is centred on the screen, matching the centre pivot and anchors set
            // below.
            glm::vec3 pos(float(screenWidth) * 0.5f, float(screenHeight) * 0.5f, 0.0f);
            if (t.LocalPosition() != pos) t.SetLocalPosition(pos);
            if (t.LocalScale() != glm::vec3(s)) t.SetLocalScale(glm::vec3(s));
            if (t.LocalRotation() != glm::quat(1, 0, 0, 0)) t.SetLocalRotation(glm::quat(1, 0, 0, 0));
            rt->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
            rt->SetPivot(glm::vec2(0.5f));
            // The size is divided by the scale that the transform applies: 1920 pixels at scale 2
            // make 960 units, which map back to 1920 pixels.
            rt->SetSizeDelta(glm::vec2(float(screenWidth), float(screenHeight)) / s);
            rt->SetAnchoredPosition(glm::vec2(0.0f));
        } else if (c->transform().LocalScale() != glm::vec3(c->worldScale)) {
            c->transform().SetLocalScale(glm::vec3(c->worldScale));
        }
        rt->ApplyRootLayout();
        // The walker is reused for every root, so this must be set before each walk.
        w.worldSpace = c->renderMode == RenderMode::WorldSpace;
        w.Visit(*rt, rt->GetRect(), c->SortingOrder(), 1.0f, true, true, true, Clip{});
    }
    // Sorting runs over the graphics of all roots together, so a nested canvas with its own order
    // can move above or below other root canvases.
    std::stable_sort(out.begin(), out.end(),
                     [](const UiDrawItem& a, const UiDrawItem& b) { return a.sortingOrder < b.sortingOrder; });
    return out;
}

}  // namespace engine::ui
