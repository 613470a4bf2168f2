#pragma once
// Children in a row or a column with spacing; optionally controls their size along each axis and
// spreads spare room among them.
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    void Arrange(RectTransform& self, const Rect& rect) override;
    glm::vec2 PreferredSize(RectTransform& self) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    bool _vertical;
};

}  // namespace engine::ui
