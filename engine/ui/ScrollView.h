#pragma once
// Scrolls a content rectangle inside a viewport by dragging, with inertia after release and an
// elastic pull back at the ends. Vertical by default.
#include "engine/core/Event.h"
#include "engine/ui/EventInterfaces.h"

namespace engine::ui {

class RectTransform;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollView : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler,
                   public IPointerDownHandler {
public:
    Event<glm::vec2> onValueChanged;

    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    // Fraction of the velocity kept after one second.
    float decelerationRate = 0.135f;

    void SetContent(RectTransform* content);
    RectTransform* Content() const;
    // The viewport; this object's rectangle when not set.
    void SetViewport(RectTransform* viewport);
    RectTransform* Viewport() const;

    glm::vec2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = glm::vec2(0.0f); }
    // 0 bottom (or left), 1 top (or right).
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);

    // Moves content by inertia and elasticity over dt seconds (LateUpdate calls it unscaled).
    void Advance(float deltaTime);

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;

private:
    glm::vec2 Overshoot(const glm::vec2& position) const;
    glm::vec2 ScaleToReference() const;
    Handle<RectTransform> _content;
    Handle<RectTransform> _viewport;
    glm::vec2 _velocity{0.0f};
    glm::vec2 _dragStartContent{0.0f};
    glm::vec2 _dragStartPointer{0.0f};
    glm::vec2 _prevPosition{0.0f};
    bool _dragging = false;
};

}  // namespace engine::ui
