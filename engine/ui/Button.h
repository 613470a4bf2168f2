#pragma once
// A tappable control: onClick runs its listeners in the order they were added when a tap
// completes on the button (press and release on it, no drag) while it is interactable.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Runs onClick as a tap would, when interactable (automation and keyboard).
    void Press();
};

}  // namespace engine::ui
