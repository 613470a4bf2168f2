#pragma once
// Base of every drawn interface element: a colour and whether it receives pointer hits.
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class RectTransform;
class UiDrawContext;

class Graphic : public Component {
public:
    Color color{1.0f};
    // Whether pointer hits land on this element.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // Alpha of the enclosing canvas groups times the colour's alpha.
    float EffectiveAlpha() const;

    // Adds this element's shapes to the draw context (rect in the element's own space).
    virtual void Populate(UiDrawContext& context) const = 0;
    // Hit test refinement in the element's local space; the rectangle by default.
    virtual bool IsRaycastLocationValid(const glm::vec2& localPoint) const { return true; }

    // Colour multiplied in by a selectable's transition (pressed tint).
    const Color& TintColor() const { return _tint; }
    void SetTintColor(const Color& c) { _tint = c; }

private:
    Color _tint{1.0f};
};

}  // namespace engine::ui
