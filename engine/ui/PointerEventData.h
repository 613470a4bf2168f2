#pragma once
// One pointer's state as handlers see it. Positions are screen pixels, origin bottom-left.
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace engine::ui {

struct PointerEventData {
    int pointerId = 0;  // 0 is the mouse; fingers use their own ids
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};
    double pressTime = 0.0;  // unscaled time of the press

    // The object hit under the pointer now, and where the press landed.
    Handle<GameObject> currentRaycast;
    Handle<GameObject> pressRaycast;
    // The handlers that took the press, the drag and the hover.
    Handle<GameObject> pointerPress;
    Handle<GameObject> pointerDrag;
    Handle<GameObject> pointerEnter;

    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    bool longPressFired = false;
    // Set by a handler to stop the event from going further up.
    bool used = false;

    GameObject* PointerCurrentRaycast() const { return currentRaycast.Get(); }
    GameObject* PointerPressRaycast() const { return pressRaycast.Get(); }
    void Use() { used = true; }
};

}  // namespace engine::ui
