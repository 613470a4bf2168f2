#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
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
    if (_overrideSorting) return _sortingOrder;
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
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {}
void Canvas::OnDisable() {}

}  // namespace engine::ui
