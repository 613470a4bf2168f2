#pragma once
// Children in cells of one size, filled row by row, with a fixed column count (0: as many as fit).
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class GridLayoutGroup : public LayoutGroup {
public:
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    int columnCount = 0;

    void Arrange(RectTransform& self, const Rect& rect) override;
    glm::vec2 PreferredSize(RectTransform& self) const override;
    int Columns(float width) const;
};

}  // namespace engine::ui
