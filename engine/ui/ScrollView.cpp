/*
 * Moves a content rectangle under a viewport in response to drags, then lets it glide or spring
 * back. A drag places the content relative to where it began, while Advance, run from LateUpdate,
 * measures the velocity; after release Advance applies that velocity itself. Both rely on
 * Overshoot to learn how far a position lies beyond the ends, and movementType decides whether
 * that excess is removed, softened or left alone. Positions are anchored positions of the content,
 * and both paths report the normalised position through onValueChanged.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void ScrollView::SetContent(RectTransform* content) { _content = content; }
RectTransform* ScrollView::Content() const { return _content.Get(); }
void ScrollView::SetViewport(RectTransform* viewport) { _viewport = viewport; }

RectTransform* ScrollView::Viewport() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// Screen pixels to the content's reference units.
glm::vec2 ScrollView::ScaleToReference() const {
    RectTransform* c = Content();
    if (!c) return glm::vec2(1.0f);
    glm::vec3 s = c->transform().LossyScale();
    // At a scale of 2, a drag of 10 pixels moves the content 5 units. A zero scale falls back to 1
    // to avoid dividing by zero.
    return {s.x != 0.0f ? 1.0f / s.x : 1.0f, s.y != 0.0f ? 1.0f / s.y : 1.0f};
}

// How far the content's edges lie past the viewport's (in the content's parent space), per axis.
glm::vec2 ScrollView::Overshoot(const glm::vec2& position) const {
    // The result is signed so that position minus overshoot lies exactly at the end. Local minus
    // anchored position is the part that does not depend on scrolling, so adding the position
    // passed in tests a place the content has not been moved to yet.
    RectTransform* c = Content();
    RectTransform* v = Viewport();
    if (!c || !v) return glm::vec2(0.0f);
    Rect vr = v->GetRect();
    Rect cr = c->GetRect();
    // Content rectangle in the viewport's space, at the given anchored position.
    glm::vec2 offset = glm::vec2(c->transform().LocalPosition()) - c->AnchoredPosition() + position;
    // Content that is not a direct child of the viewport has its offset carried through world
    // space first, so both rectangles are compared in one space.
    if (c->ParentRect() != v) offset = glm::vec2(v->transform().InverseTransformPoint(
                                  c->transform().Parent()->TransformPoint(glm::vec3(offset, 0.0f))));
    glm::vec2 cmin = offset + cr.Min(), cmax = offset + cr.Max();
    glm::vec2 vmin = vr.Min(), vmax = vr.Max();
    glm::vec2 out(0.0f);
    for (int a = 0; a < 2; ++a) {
        float csize = cmax[a] - cmin[a], vsize = vmax[a] - vmin[a];
        // Content that fits has a single resting place, so an offset in either direction counts as
        // overshoot.
        if (csize <= vsize) {
            // Short content rests at the top (vertical) or left (horizontal).
            out[a] = a == 1 ? cmax[a] - vmax[a] : cmin[a] - vmin[a];
        } else if (cmin[a] > vmin[a]) {
            // A gap at the left or bottom is positive: content from 50 to 350 in a viewport from 0
            // to 100 gives 50. The next case, a gap at the right or top, is negative.
            out[a] = cmin[a] - vmin[a];
        } else if (cmax[a] < vmax[a]) {
            out[a] = cmax[a] - vmax[a];
        }
    }
    if (!horizontal) out.x = 0.0f;
    if (!vertical) out.y = 0.0f;
    return out;
}

float ScrollView::VerticalNormalizedPosition() const {
    RectTransform* c = Content();
    RectTransform* v = Viewport();
    if (!c || !v) return 0.0f;
    float range = c->GetRect().height - v->GetRect().height;
    // Content that fits reads as at the top; the horizontal counterpart returns 0, its left end.
    // Both match the resting place in Overshoot.
    if (range <= 0.0f) return 1.0f;
    // 1 with the content's top at the viewport's top, 0 with its bottom at the viewport's bottom.
    float top = c->transform().LocalPosition().y + c->GetRect().Max().y;
    // With content 300 high in a viewport of 100 the range is 200; a content top 50 above the
    // viewport's top gives 1 - 50/200 = 0.75.
    return std::clamp(1.0f - (top - v->GetRect().Max().y) / range, 0.0f, 1.0f);
}

void ScrollView::SetVerticalNormalizedPosition(float value) {
    RectTransform* c = Content();
    RectTransform* v = Viewport();
    if (!c || !v) return;
    float range = c->GetRect().height - v->GetRect().height;
    if (range <= 0.0f) return;
    float current = VerticalNormalizedPosition();
    glm::vec2 p = c->AnchoredPosition();
    // Raising the content lowers the value, hence current minus target: from 1 to 0.25 over a
    // range of 200 moves it up by 150. The move does not invoke onValueChanged and leaves the
    // velocity as it was.
    p.y += (current - std::clamp(value, 0.0f, 1.0f)) * range;
    c->SetAnchoredPosition(p);
    c->ForceUpdateRectTransforms();
}

float ScrollView::HorizontalNormalizedPosition() const {
    RectTransform* c = Content();
    RectTransform* v = Viewport();
    if (!c || !v) return 0.0f;
    float range = c->GetRect().width - v->GetRect().width;
    if (range <= 0.0f) return 0.0f;
    float left = c->transform().LocalPosition().x + c->GetRect().Min().x;
    return std::clamp((v->GetRect().Min().x - left) / range, 0.0f, 1.0f);
}

void ScrollView::SetHorizontalNormalizedPosition(float value) {
    RectTransform* c = Content();
    RectTransform* v = Viewport();
    if (!c || !v) return;
    float range = c->GetRect().width - v->GetRect().width;
    if (range <= 0.0f) return;
    float current = HorizontalNormalizedPosition();
    glm::vec2 p = c->AnchoredPosition();
    // The sign is opposite to the vertical case, since moving the content left raises the value:
    // from 0 to 0.5 over a range of 200 shifts it by -100.
    p.x -= (std::clamp(value, 0.0f, 1.0f) - current) * range;
    c->SetAnchoredPosition(p);
    c->ForceUpdateRectTransforms();
}

// A press halts a glide even if no drag follows. The elastic pull does not depend on velocity and
// carries on.
void ScrollView::OnPointerDown(PointerEventData&) { _velocity = glm::vec2(0.0f); }

void ScrollView::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = Content();
    if (!c) return;
    _dragging = true;
    _velocity = glm::vec2(0.0f);
    _dragStartContent = c->AnchoredPosition();
    _dragStartPointer = e.position;
    // Keeps the first velocity sample of the drag from including movement made before it.
    _prevPosition = c->AnchoredPosition();
}

void ScrollView::OnDrag(PointerEventData& e) {
    RectTransform* c = Content();
    if (!c || !_dragging) return;
    glm::vec2 delta = (e.position - _dragStartPointer) * ScaleToReference();
    if (!horizontal) delta.x = 0.0f;
    if (!vertical) delta.y = 0.0f;
    // Working from the start of the drag, not from the last position, keeps the elastic resistance
    // from being applied again to a result already softened.
    glm::vec2 target = _dragStartContent + delta;
    glm::vec2 over = Overshoot(target);
    if (movementType == MovementType::Clamped) target -= over;
    if (movementType == MovementType::Elastic) {
        // Resistance past the ends: the further out, the less the content follows.
        RectTransform* v = Viewport();
        glm::vec2 vs = v ? v->GetRect().Size() : glm::vec2(1.0f);
        for (int a = 0; a < 2; ++a)
            if (over[a] != 0.0f && vs[a] > 0.0f) {
                // The softened distance grows ever more slowly and stays below the viewport's
                // size. An excess of 100 in a viewport of 200 becomes (1 - 1/1.275) * 200, about
                // 43.
                float soft = (1.0f - 1.0f / (std::abs(over[a]) * 0.55f / vs[a] + 1.0f)) * vs[a];
                target[a] -= over[a] - std::copysign(soft, over[a]);
            }
    }
    c->SetAnchoredPosition(target);
    // The normalised getters read the transform's local position, so it is brought up to date
    // before listeners are told.
    c->ForceUpdateRectTransforms();
    onValueChanged.Invoke(glm::vec2(HorizontalNormalizedPosition(), VerticalNormalizedPosition()));
}

void ScrollView::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollView::Advance(float dt) {
    RectTransform* c = Content();
    if (!c || dt <= 0.0f) return;
    glm::vec2 pos = c->AnchoredPosition();
    if (_dragging) {
        // Velocity from the drag, smoothed, for the inertia after release.
        glm::vec2 v = (pos - _prevPosition) / dt;
        // The weight depends on the frame time: 0.02 s takes in a fifth of the new sample, 0.1 s
        // or more replaces the old value. Holding still before release lets the velocity fade, so
        // the content is not thrown.
        _velocity = glm::mix(_velocity, v, std::min(dt * 10.0f, 1.0f));
        _prevPosition = pos;
        return;
    }
    glm::vec2 over = Overshoot(pos);
    bool moved = false;
    for (int a = 0; a < 2; ++a) {
        if (movementType == MovementType::Elastic && over[a] != 0.0f) {
            // Spring back over `elasticity` seconds.
            float k = elasticity > 0.0f ? std::min(dt / elasticity, 1.0f) : 1.0f;
            // With elasticity 0.1 and a frame of 0.02 s, a fifth of the excess goes: 50 becomes
            // 40. The steps shrink with the excess, so the last half unit is closed at once.
            float step = -over[a] * k;
            if (std::abs(over[a]) < 0.5f) step = -over[a];
            pos[a] += step;
            _velocity[a] = 0.0f;
            moved = true;
        } else if (inertia && _velocity[a] != 0.0f) {
            // Raising the rate to the power of dt makes the slowdown the same at different frame
            // rates.
            _velocity[a] *= std::pow(decelerationRate, dt);
            if (std::abs(_velocity[a]) < 1.0f) _velocity[a] = 0.0f;
            pos[a] += _velocity[a] * dt;
            moved = true;
        } else {
            _velocity[a] = 0.0f;
        }
    }
    if (movementType == MovementType::Clamped) pos -= Overshoot(pos);
    if (!inertia) _velocity = glm::vec2(0.0f);
    if (moved) {
        c->SetAnchoredPosition(pos);
        c->ForceUpdateRectTransforms();
        onValueChanged.Invoke(glm::vec2(HorizontalNormalizedPosition(), VerticalNormalizedPosition()));
    }
    _prevPosition = pos;
}

void ScrollView::LateUpdate() { Advance(Time::UnscaledDeltaTime()); }

}  // namespace engine::ui
