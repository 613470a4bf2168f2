#pragma once
// A weapon slot's button: a tap selects the slot, and presses and releases are reported as they
// happen for the long press.
#include "engine/core/Event.h"
#include "engine/ui/Button.h"

class WeaponSlotButton : public engine::ui::Button {
public:
    engine::Event<> onPointerDown;
    engine::Event<> onPointerUp;

    void OnPointerDown(engine::ui::PointerEventData& e) override {
        Button::OnPointerDown(e);
        onPointerDown.Invoke();
    }
    void OnPointerUp(engine::ui::PointerEventData& e) override {
        Button::OnPointerUp(e);
        onPointerUp.Invoke();
    }
};
