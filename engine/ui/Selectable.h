#pragma once
// Base of the controls: interactable flag and a colour-tint transition on a target graphic
// (normal, pressed, disabled). A control inside a non-interactable canvas group is not
// interactable either.
#include "engine/core/Component.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

struct ColorBlock {
    Color normalColor{1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler,
                   public IPointerEnterHandler, public IPointerExitHandler {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    // Interactable and no enclosing canvas group forbids it.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    ColorBlock colors;
    // The graphic the tint applies to; the graphic on the same object when not set.
    void SetTargetGraphic(Graphic* g) { _targetGraphic = g; }
    Graphic* TargetGraphic() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void RefreshTint();

private:
    Handle<Graphic> _targetGraphic;
    bool _interactable = true;
    bool _pressed = false;
    bool _inside = false;
};

}  // namespace engine::ui
