/*
 * Keeps a value within its limits and shows it through the anchors of a fill and a handle. Pointer
 * positions become a fraction along the track, then a value, and pass through Set like values from
 * code, so limits, rounding, visuals and notification are handled in one place.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Slider::Set(float value, bool notify) {
    // The limits may be given in reverse; std::clamp needs them in order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through the clamp unchanged.
    if (std::isnan(value)) value = lo;
    value = std::clamp(value, lo, hi);
    if (wholeNumbers) value = std::round(value);
    bool changed = value != _value;
    _value = value;
    UpdateVisuals();
    // Runs last, so a listener that reads Value() sees the new value and the visuals already
    // match.
    if (changed && notify) onValueChanged.Invoke(value);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Also works with reversed limits: 7.5 between 10 and 0 gives -2.5 / -10 = 0.25.
    return std::clamp((_value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::SetFillRect(RectTransform* fill) {
    _fill = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    _handle = handle;
    UpdateVisuals();
}

RectTransform* Slider::FillRect() const { return _fill.Get(); }
RectTransform* Slider::HandleRect() const { return _handle.Get(); }

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    if (RectTransform* f = _fill.Get()) {
        glm::vec2 lo = f->AnchorMin(), hi = f->AnchorMax();
        // At 0.25 a reversed fill spans 0.75 to 1, growing from the far end. Anchors on the other
        // axis are kept.
        if (reversed) {
            lo[axis] = 1.0f - t;
            hi[axis] = 1.0f;
        } else {
            lo[axis] = 0.0f;
            hi[axis] = t;
        }
        f->SetAnchors(lo, hi);
    }
    if (RectTransform* h = _handle.Get()) {
        glm::vec2 lo = h->AnchorMin(), hi = h->AnchorMax();
        lo[axis] = hi[axis] = reversed ? 1.0f - t : t;
        h->SetAnchors(lo, hi);
    }
}

void Slider::FromPointer(const glm::vec2& screen) {
    // The handle travels over the fill's parent (the fill area), else over the slider itself.
    RectTransform* area = nullptr;
    if (RectTransform* f = _fill.Get()) area = f->ParentRect();
    if (!area)
        if (RectTransform* h = _handle.Get()) area = h->ParentRect();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    glm::vec3 local = area->transform().InverseTransformPoint(glm::vec3(screen, 0.0f));
    Rect r = area->GetRect();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // The rectangle's origin need not be zero: with x -100 and width 200, a local x of -50 gives
    // 0.25. An empty track gives 0.
    float t = vertical ? (r.height > 0.0f ? (local.y - r.y) / r.height : 0.0f)
                       : (r.width > 0.0f ? (local.x - r.x) / r.width : 0.0f);
    t = std::clamp(t, 0.0f, 1.0f);
    SetNormalizedValue(reversed ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base class goes first so that the pressed state is set before listeners hear of the new
    // value.
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    FromPointer(e.position);
}

void Slider::OnBeginDrag(PointerEventData& e) {
    if (IsInteractable()) FromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) FromPointer(e.position);
}

}  // namespace engine::ui
