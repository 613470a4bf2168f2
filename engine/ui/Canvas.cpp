#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
std::vector<Handle<Canvas>>& EnabledCanvases() {
    static std::vector<Handle<Canvas>> list;
    return list;
}

// Sibling indices from the scene root down, for ordering canvases as the hierarchy does.
// Appends where t stands in the hierarchy (the root's index, then each sibling index down to t).
void AppendHierarchyKey(const Transform& t, std::vector<int>& keys) {
    const size_t begin = keys.size();
    const Transform* c = &t;
    for (; c->Parent(); c = c->Parent()) keys.push_back(c->GetSiblingIndex());
    keys.push_back(c->gameObject().GetScene().RootIndex(*c));
    std::reverse(keys.begin() + std::ptrdiff_t(begin), keys.end());
}

Canvas* ParentCanvas(const Canvas& c) {
    Transform* p = c.transform().Parent();
    return p ? p->gameObject().GetComponentInParent<Canvas>() : nullptr;
}
}  // namespace

bool Canvas::IsRootCanvas() const { return ParentCanvas(*this) == nullptr; }

Canvas* Canvas::RootCanvas() const {
    const Canvas* c = this;
    while (Canvas* p = ParentCanvas(*c)) c = p;
    return const_cast<Canvas*>(c);
}

int Canvas::EffectiveSortingOrder() const {
    if (_overrideSorting && (Enabled() || IsRootCanvas())) return _sortingOrder;
    if (Canvas* p = ParentCanvas(*this)) return p->EffectiveSortingOrder();
    return _sortingOrder;
}

float Canvas::ComputeScaleFactor(ScaleMode mode, const glm::vec2& reference, float match, float constant,
                                 int screenWidth, int screenHeight) {
    if (mode == ScaleMode::ConstantPixelSize) return constant > 0.0f ? constant : 1.0f;
    if (reference.x <= 0.0f || reference.y <= 0.0f || screenWidth <= 0 || screenHeight <= 0) return 1.0f;
    float m = std::clamp(match, 0.0f, 1.0f);
    float logW = std::log2(float(screenWidth) / reference.x);
    float logH = std::log2(float(screenHeight) / reference.y);
    return std::exp2(logW + (logH - logW) * m);
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) return 1.0f;
    return ComputeScaleFactor(root->scaleMode, root->referenceResolution, root->matchWidthOrHeight,
                              root->constantScaleFactor, Screen::Width(), Screen::Height());
}

bool Canvas::IsVisible() const { return IsActiveAndEnabled(); }

RectTransform* Canvas::Rect() const { return GetComponent<RectTransform>(); }

void Canvas::Awake() {
    // Layout and hit testing run every frame from the event system's input step.
    EventSystem::Of(GetScene());
}

void Canvas::OnEnable() {
    auto& list = EnabledCanvases();
    std::erase_if(list, [this](auto& h) { return !h || h.Get() == this; });
    list.push_back(Handle<Canvas>(this));
}

void Canvas::OnDisable() {
    std::erase_if(EnabledCanvases(), [this](auto& h) { return !h || h.Get() == this; });
}

std::vector<Canvas*> Canvas::EnabledRoots(const Scene& scene) {
    // Each root's hierarchy key is the range [begin, end) of one shared list.
    struct Entry {
        Canvas* canvas;
        size_t begin, end;
    };
    std::vector<int> keys;
    // Whether an object holds a canvas is asked once per object in this pass: the enabled canvases
    // of a screen share their ancestors, and each question is a cast over the object's components.
    std::unordered_map<const GameObject*, bool> holdsCanvas;
    auto isRoot = [&](const Canvas& c) {
        for (const Transform* p = c.transform().Parent(); p; p = p->Parent()) {
            auto [it, fresh] = holdsCanvas.try_emplace(&p->gameObject(), false);
            if (fresh) it->second = p->gameObject().GetComponent<Canvas>() != nullptr;
            if (it->second) return false;
        }
        return true;
    };
    std::vector<Entry> roots;
    keys.reserve(8 * EnabledCanvases().size());
    for (auto& h : EnabledCanvases()) {
        Canvas* c = h.Get();
        if (!c || &c->GetScene() != &scene || !c->IsActiveAndEnabled() || !isRoot(*c)) continue;
        const size_t begin = keys.size();
        AppendHierarchyKey(c->transform(), keys);
        roots.push_back({c, begin, keys.size()});
    }
    std::sort(roots.begin(), roots.end(), [&keys](const Entry& a, const Entry& b) {
        if (a.canvas->SortingOrder() != b.canvas->SortingOrder()) return a.canvas->SortingOrder() < b.canvas->SortingOrder();
        return std::lexicographical_compare(keys.begin() + std::ptrdiff_t(a.begin), keys.begin() + std::ptrdiff_t(a.end),
                                            keys.begin() + std::ptrdiff_t(b.begin), keys.begin() + std::ptrdiff_t(b.end));
    });
    std::vector<Canvas*> out;
    for (auto& e : roots) out.push_back(e.canvas);
    return out;
}

}  // namespace engine::ui
