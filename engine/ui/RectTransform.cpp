/*
 * Computes rectangles from anchors, pivot, size delta and anchored position, and keeps them in
 * step with the Transform. ApplyLayout needs the parent's rectangle, so parents are laid out
 * before children; it caches the result for GetRect and remembers the local position it wrote,
 * which is how moves by other code are noticed. Corner and screen queries combine the cached
 * rectangle with the Transform's matrix, so setters show up there only after a layout.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

void RectTransform::SetAnchoredPosition(const glm::vec2& v) { _anchoredPosition = v; }

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    _anchorMin = glm::vec2(0.0f);
    _anchorMax = glm::vec2(1.0f);
    _pivot = glm::vec2(0.5f);
    _sizeDelta = glm::vec2(-(left + right), -(bottom + top));
    // With left 10 and right 30 in a parent 200 wide, the width is 160 and the centre shifts by
    // -10, leaving exactly those insets.
    _anchoredPosition = glm::vec2((left - right) * 0.5f, (bottom - top) * 0.5f);
}

void RectTransform::Place(const glm::vec2& anchor, const glm::vec2& size, const glm::vec2& position,
                          const glm::vec2& pivot) {
    _anchorMin = _anchorMax = anchor;
    _pivot = pivot;
    _sizeDelta = size;
    _anchoredPosition = position;
}

namespace {
Rect ParentRectNow(const RectTransform& rt) {
    if (RectTransform* p = rt.ParentRect()) return p->GetRect();
    return Rect{};
}
}  // namespace

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int a = axis == Axis::Horizontal ? 0 : 1;
    Rect parent = ParentRectNow(*this);
    float parentSize = parent.Size()[a];
    // The size delta is added to the anchor span: parent 200, anchors 0.25 to 0.75 and size 150
    // store 50.
    _sizeDelta[a] = size - parentSize * (_anchorMax[a] - _anchorMin[a]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(int edge, float inset, float size) {
    int axis = (edge == 2 || edge == 3) ? 1 : 0;
    bool end = edge == 1 || edge == 2;  // right and top count from the far end
    float anchor = end ? 1.0f : 0.0f;
    _anchorMin[axis] = _anchorMax[axis] = anchor;
    _sizeDelta[axis] = size;
    // The offset runs from the edge to the pivot: right edge, inset 10, size 40 and pivot 0.5 give
    // -30.
    _anchoredPosition[axis] = end ? -inset - size * (1.0f - _pivot[axis]) : inset + size * _pivot[axis];
}

Rect RectTransform::GetRect() const {
    // Before the first layout the result is computed through the parents and not cached; without a
    // parent rectangle it is just the size delta around the pivot.
    if (_laidOut) return _rect;
    Rect parent;
    if (RectTransform* p = ParentRect()) parent = p->GetRect();
    glm::vec2 size = (_anchorMax - _anchorMin) * parent.Size() + _sizeDelta;
    return Rect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

void RectTransform::ApplyLayout(const Rect& parentRect) {
    // Take back a move made through the Transform since the last pass.
    Transform& t = transform();
    glm::vec2 local(t.LocalPosition());
    // Must run before the new position is computed, or a move made by a tween would be overwritten
    // and lost.
    if (_written && local != _writtenLocal) _anchoredPosition += local - _writtenLocal;

    glm::vec2 aMin = parentRect.Min() + _anchorMin * parentRect.Size();
    glm::vec2 aMax = parentRect.Min() + _anchorMax * parentRect.Size();
    glm::vec2 size = (aMax - aMin) + _sizeDelta;
    glm::vec2 pivotPos = aMin + (aMax - aMin) * _pivot + _anchoredPosition;
    Rect r{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    // The version tracks the rectangle relative to its pivot, so a change of position alone does
    // not raise it.
    if (!(r == _rect) || !_laidOut) ++_layoutVersion;
    _rect = r;
    _laidOut = true;
    if (pivotPos != local) t.SetLocalPosition(glm::vec3(pivotPos, t.LocalPosition().z));
    _writtenLocal = pivotPos;
    _written = true;
}

void RectTransform::ApplyRootLayout() {
    Rect r{-_pivot.x * _sizeDelta.x, -_pivot.y * _sizeDelta.y, _sizeDelta.x, _sizeDelta.y};
    if (!(r == _rect) || !_laidOut) ++_layoutVersion;
    _rect = r;
    _laidOut = true;
    // The next ApplyLayout then takes no difference from a position that this class did not write.
    _written = false;
}

void RectTransform::ForceUpdateRectTransforms() {
    // Runs before the layout below so that a size set by the fitter is already used there.
    if (auto* fitter = GetComponent<ContentSizeFitter>()) fitter->Fit();
    RectTransform* parent = ParentRect();
    if (parent)
        ApplyLayout(parent->GetRect());
    else
        ApplyRootLayout();
    // Needs this object's finished rectangle, and must precede the recursion because it writes the
    // anchors and positions the children are laid out with.
    if (auto* group = GetComponent<LayoutGroup>()) group->Arrange(*this, GetRect());
    for (Transform* child : transform().Children())
        if (auto* rt = child->gameObject().GetComponent<RectTransform>()) rt->ForceUpdateRectTransforms();
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    Rect r = GetRect();
    const glm::mat4& m = transform().LocalToWorld();
    auto p = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {p(r.x, r.y), p(r.x, r.y + r.height), p(r.x + r.width, r.y + r.height), p(r.x + r.width, r.y)};
}

// Bounds all four corners, so a rotated rectangle yields its larger enclosing box.
Rect RectTransform::ScreenRect() const {
    auto c = GetWorldCorners();
    glm::vec2 lo(c[0]), hi(c[0]);
    for (auto& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& screen) const {
    // Testing in local space handles rotation and scale, which the box from ScreenRect cannot.
    glm::vec3 local = transform().InverseTransformPoint(glm::vec3(screen, 0.0f));
    return GetRect().Contains(glm::vec2(local));
}

void RectTransform::SetWorldPosition(const glm::vec3& world) {
    Transform& t = transform();
    glm::vec3 local = t.Parent() ? t.Parent()->InverseTransformPoint(world) : world;
    glm::vec2 delta = glm::vec2(local) - glm::vec2(t.LocalPosition());
    _anchoredPosition += delta;
    t.SetLocalPosition(glm::vec3(glm::vec2(local), t.LocalPosition().z));
    // Shifted by the same delta so the next ApplyLayout does not add this move a second time,
    // while an earlier move still pending is kept.
    _writtenLocal += delta;
}

RectTransform* RectTransform::ParentRect() const {
    Transform* p = transform().Parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const { return gameObject().GetComponentInParent<Canvas>(); }

}  // namespace engine::ui
