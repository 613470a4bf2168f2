/*
 * Keeps an on/off state and mirrors it in optional visuals. Changes and clicks end in Refresh,
 * which applies the state to the parts that are set.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    // State and visuals are updated before the event, so listeners see the new value.
    _isOn = on;
    Refresh();
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    Refresh();
}

void Toggle::SetSwitch(Graphic* background, RectTransform* handle, float handleOffset, const Color& onColor,
                       const Color& offColor) {
    _background = background;
    _handle = handle;
    _handleOffset = handleOffset;
    _onColor = onColor;
    _offColor = offColor;
    Refresh();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

// Applies the initial state to the visuals without raising the event.
void Toggle::Start() { Refresh(); }

void Toggle::Refresh() {
    if (Graphic* g = _graphic.Get()) g->SetEnabled(_isOn);
    if (Graphic* b = _background.Get()) b->color = _isOn ? _onColor : _offColor;
    if (RectTransform* h = _handle.Get()) {
        // Only x moves; the handle keeps its y.
        glm::vec2 p = h->AnchoredPosition();
        h->SetAnchoredPosition({_isOn ? _handleOffset : -_handleOffset, p.y});
    }
}

}  // namespace engine::ui
