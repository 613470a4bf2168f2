#pragma once
// On a popup's backdrop: a tap on the backdrop itself, or outside the popup, closes the popup;
// a tap on the popup's contents does nothing.
#include "engine/core/Component.h"
#include "engine/ui/EventInterfaces.h"

class ClosePanelOnClick : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    void OnPointerClick(engine::ui::PointerEventData& e) override;

private:
    void Close();
};
