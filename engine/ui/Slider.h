#pragma once
// A value between minValue and maxValue set by pressing or dragging along the slider's rectangle;
// onValueChanged runs when the value changes (not on SetValueWithoutNotify). The fill rectangle's
// right anchor and the handle's anchors follow the normalised value.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    Event<float> onValueChanged;

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;

    float Value() const { return _value; }
    // Clamped (and rounded with wholeNumbers); notifies when it changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);
    RectTransform* FillRect() const;
    RectTransform* HandleRect() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void FromPointer(const glm::vec2& screen);
    float _value = 0.0f;
    Handle<RectTransform> _fill;
    Handle<RectTransform> _handle;
};

}  // namespace engine::ui
