#pragma once
// Engine-internal: the layout pass over every canvas, and the draw order it yields.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace engine {
class Scene;
}

namespace engine::ui {

class Canvas;
class Graphic;

struct UiDrawItem {
    Graphic* graphic;
    int sortingOrder;
    float alpha;
    bool blocksRaycasts;
    bool interactable;
    bool worldSpace = false;  // under a world-space root canvas
    // Screen-space clip rectangle (pixels, origin bottom-left) from enclosing masks.
    bool clipped = false;
    glm::vec2 clipMin{0.0f};
    glm::vec2 clipMax{0.0f};
};

class UiLayout {
public:
    // Lays out the visible screen-space and world-space canvases for the screen size, and returns
    // their graphics in draw order (canvases by sorting order, then hierarchy order).
    static std::vector<UiDrawItem> Update(Scene& scene, int screenWidth, int screenHeight);
};

}  // namespace engine::ui
