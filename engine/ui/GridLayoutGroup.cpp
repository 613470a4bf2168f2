/*
 * Lays children out in equal cells, row by row from the top. PreferredSize and Arrange derive
 * columns and rows by the same rules, so they agree on the grid for the same width. Each child
 * ends up with a point anchor at its cell's centre and the cell size.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

int GridLayoutGroup::Columns(float width) const {
    if (columnCount > 0) return columnCount;
    float inner = width - padding.left - padding.right;
    // n cells have only n - 1 gaps, so one spacing is added before dividing: inner width 320,
    // cells 100 and spacing 10 give 330 / 110 = 3. The lower bound keeps the divisor above zero.
    int n = int(std::floor((inner + spacing.x) / std::max(cellSize.x + spacing.x, 1e-3f)));
    return std::max(n, 1);
}

glm::vec2 GridLayoutGroup::PreferredSize(RectTransform& self) const {
    int n = int(LayoutChildren(self).size());
    int cols = columnCount > 0 ? columnCount : std::max(Columns(self.GetRect().width), 1);
    // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
    int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    int usedCols = std::min(n, cols);
    glm::vec2 size(usedCols * cellSize.x + std::max(usedCols - 1, 0) * spacing.x,
                   rows * cellSize.y + std::max(rows - 1, 0) * spacing.y);
    return size + glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
}

void GridLayoutGroup::Arrange(RectTransform& self, const Rect& rect) {
    auto children = LayoutChildren(self);
    if (children.empty()) return;
    int cols = Columns(rect.width);
    int rows = (int(children.size()) + cols - 1) / cols;
    int usedCols = std::min(int(children.size()), cols);
    glm::vec2 used(usedCols * cellSize.x + (usedCols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y);
    glm::vec2 inner(rect.width - padding.left - padding.right, rect.height - padding.top - padding.bottom);
    glm::vec2 align = AnchorFractions(childAlignment);
    float left = rect.x + padding.left + (inner.x - used.x) * align.x;
    // With y up, align.y of 1 leaves no gap above the block and 0 puts all the spare height there.
    float top = rect.y + rect.height - padding.top - (inner.y - used.y) * (1.0f - align.y);
    for (size_t i = 0; i < children.size(); ++i) {
        int col = int(i) % cols, row = int(i) / cols;
        glm::vec2 centre(left + col * (cellSize.x + spacing.x) + cellSize.x * 0.5f,
                         top - row * (cellSize.y + spacing.y) - cellSize.y * 0.5f);
        glm::vec2 anchor(rect.width > 0.0f ? (centre.x - rect.x) / rect.width : 0.5f,
                         rect.height > 0.0f ? (centre.y - rect.y) / rect.height : 0.5f);
        RectTransform* c = children[i];
        c->SetAnchors(anchor, anchor);
        c->SetSizeDelta(cellSize);
        // The anchor is the cell's centre, so this only makes up for the pivot: pivot (0, 0) in a
        // 100 by 100 cell gives (-50, -50).
        c->SetAnchoredPosition((c->Pivot() - glm::vec2(0.5f)) * cellSize);
    }
}

}  // namespace engine::ui
