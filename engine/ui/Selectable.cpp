/*
 * Tracks whether a control is pressed and whether the pointer is over it, and tints a graphic to
 * match. Pointer events and enabling change the flags as needed and then recompute the tint from
 * the current state, so no colour has to be remembered.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

void Selectable::SetInteractable(bool on) {
    _interactable = on;
    if (!on) _pressed = false;
    RefreshTint();
}

bool Selectable::IsInteractable() const {
    if (!_interactable) return false;
    for (const Transform* t = &transform(); t; t = t->Parent()) {
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>()) {
            // Groups are checked from this object upwards. A disabled group has no say, not even
            // through ignoreParentGroups.
            if (!g->Enabled()) continue;
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) break;
        }
    }
    return true;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = _targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::RefreshTint() {
    Graphic* g = TargetGraphic();
    if (!g) return;
    if (!IsInteractable())
        g->SetTintColor(colors.disabledColor);
    else if (_pressed && _inside)
        g->SetTintColor(colors.pressedColor);
    else
        g->SetTintColor(colors.normalColor);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    _pressed = true;
    // A press implies the pointer is here, even if no enter event came first.
    _inside = true;
    RefreshTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    _pressed = false;
    RefreshTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _inside = true;
    RefreshTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    // The press is kept, so sliding back in while still holding shows the pressed colour again.
    _inside = false;
    RefreshTint();
}

void Selectable::OnEnable() { RefreshTint(); }

void Selectable::OnDisable() {
    _pressed = false;
    if (Graphic* g = TargetGraphic()) g->SetTintColor(colors.normalColor);
}

}  // namespace engine::ui
