#pragma once
// What every popup offers the popup factory: a close event, activation when shown, and closing.
#include "engine/core/Event.h"

class IPopup {
public:
    virtual ~IPopup() = default;
    // Raised by DestroyPopup before the popup's object goes.
    virtual engine::Event<>& OnClose() = 0;
    virtual void Activate() = 0;
    // Raises the close event and destroys the popup's object.
    virtual void DestroyPopup() = 0;
};
