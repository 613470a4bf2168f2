/*
 * Splits the enum's row-by-row order into fractions: MiddleRight (5) gives (1, 0.5).
 */
#include "engine/ui/Rect.h"

namespace engine::ui {

glm::vec2 AnchorFractions(TextAnchor anchor) {
    int i = int(anchor);
    float x = float(i % 3) * 0.5f;
    float y = 1.0f - float(i / 3) * 0.5f;
    return {x, y};
}

}  // namespace engine::ui
