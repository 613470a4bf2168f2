#pragma once
#include "engine/core/Component.h"

namespace engine::ui {

// Alpha and interactivity for a subtree (fading popups, locked panels).
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine::ui
