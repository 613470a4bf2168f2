#pragma once
// Arranges the active children of its rectangle. Runs in the layout pass before the children are
// laid out; it writes their anchors (top-left), pivot, position and, when controlling size,
// their size.
#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class RectTransform;

struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Positions the children inside the given rectangle (this object's, in its own space).
    virtual void Arrange(RectTransform& self, const Rect& rect) = 0;
    // Size the children need along each axis (reference units), padding included.
    virtual glm::vec2 PreferredSize(RectTransform& self) const = 0;

protected:
    std::vector<RectTransform*> LayoutChildren(RectTransform& self) const;
    static glm::vec2 ChildPreferredSize(RectTransform& child);
};

}  // namespace engine::ui
