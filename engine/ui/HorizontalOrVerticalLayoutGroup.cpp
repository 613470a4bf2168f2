/*
 * Stacks children along one axis, left to right or top to bottom, with one body of code serving
 * both directions. PreferredSize adds the children up for whoever sizes the group. Arrange first
 * collects sizes and flexible weights, then shares out spare room, and last walks a cursor along
 * the main axis to place each child by a point anchor at its centre.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

glm::vec2 HorizontalOrVerticalLayoutGroup::PreferredSize(RectTransform& self) const {
    // Indexes into a vec2: main is the stacking axis, where sizes add up, and cross the other,
    // where the largest child counts.
    int main = _vertical ? 1 : 0, cross = 1 - main;
    glm::vec2 size(0.0f);
    auto children = LayoutChildren(self);
    for (RectTransform* c : children) {
        glm::vec2 s = ChildPreferredSize(*c);
        size[main] += s[main];
        size[cross] = std::max(size[cross], s[cross]);
    }
    // Gaps lie only between children; the check also keeps size() - 1 from wrapping round on an
    // empty list.
    if (children.size() > 1) size[main] += spacing * float(children.size() - 1);
    size.x += padding.left + padding.right;
    size.y += padding.top + padding.bottom;
    return size;
}

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform& self, const Rect& rect) {
    auto children = LayoutChildren(self);
    if (children.empty()) return;
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    int main = _vertical ? 1 : 0, cross = 1 - main;
    bool controlMain = _vertical ? childControlHeight : childControlWidth;
    bool controlCross = _vertical ? childControlWidth : childControlHeight;
    bool expandMain = _vertical ? childForceExpandHeight : childForceExpandWidth;
    bool expandCross = _vertical ? childForceExpandWidth : childForceExpandHeight;

    // Inner area in the group's space, y up.
    glm::vec2 innerMin(rect.x + padding.left, rect.y + padding.bottom);
    glm::vec2 innerSize(rect.width - padding.left - padding.right, rect.height - padding.top - padding.bottom);

    std::vector<glm::vec2> sizes;
    std::vector<float> flex;
    float total = 0.0f, totalFlex = 0.0f;
    for (RectTransform* c : children) {
        glm::vec2 s = controlMain || controlCross ? ChildPreferredSize(*c) : c->SizeDelta();
        // An axis the group does not control keeps the child's own size delta, which is its full
        // size once both anchors meet in one point below.
        if (!controlMain) s[main] = c->SizeDelta()[main];
        if (!controlCross) s[cross] = c->SizeDelta()[cross];
        float f = expandMain ? 1.0f : 0.0f;
        if (auto* le = c->GetComponent<LayoutElement>(); le && le->Enabled()) {
            float fl = _vertical ? le->flexibleHeight : le->flexibleWidth;
            // A negative flexible value leaves the force-expand default in place; 0 keeps this
            // child from growing.
            if (fl >= 0.0f) f = fl;
        }
        sizes.push_back(s);
        flex.push_back(f);
        total += s[main];
        totalFlex += f;
    }
    total += spacing * float(children.size() - 1);
    // Negative when the children do not fit. They are not shrunk: the cursor starts at the leading
    // edge and they run past the far one.
    float spare = innerSize[main] - total;
    if (controlMain && spare > 0.0f && totalFlex > 0.0f) {
        // Shared by weight: 60 spare with weights 1 and 2 adds 20 and 40.
        for (size_t i = 0; i < sizes.size(); ++i) sizes[i][main] += spare * flex[i] / totalFlex;
        total = innerSize[main];
        spare = 0.0f;
    }

    glm::vec2 align = AnchorFractions(childAlignment);
    // Main axis runs left to right, or top to bottom.
    float cursor = _vertical ? innerMin.y + innerSize.y - std::max(spare, 0.0f) * (1.0f - align.y)
                             : innerMin.x + std::max(spare, 0.0f) * align.x;
    // When the group may not resize children, force expand widens their slots instead: 60 spare
    // over 3 children makes each slot 20 larger, with the child centred in it. The slots then fill
    // the axis, so the cursor goes back to the leading edge and the alignment no longer shifts it.
    float extra = (!controlMain && expandMain && spare > 0.0f) ? spare / float(children.size()) : 0.0f;
    if (extra > 0.0f) cursor = _vertical ? innerMin.y + innerSize.y : innerMin.x;

    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* c = children[i];
        glm::vec2 s = sizes[i];
        if (controlCross && expandCross) s[cross] = innerSize[cross];
        float slot = s[main] + extra;
        glm::vec2 centre;
        if (_vertical) {
            centre.y = cursor - slot * 0.5f;
            cursor -= slot + spacing;
        } else {
            centre.x = cursor + slot * 0.5f;
            cursor += slot + spacing;
        }
        float crossFree = innerSize[cross] - s[cross];
        centre[cross] = innerMin[cross] + crossFree * align[cross] + s[cross] * 0.5f;
        // Placed in the parent's space through a centre anchor on the group's rectangle.
        glm::vec2 parentSize = rect.Size();
        glm::vec2 anchor(parentSize.x > 0.0f ? (centre.x - rect.x) / parentSize.x : 0.5f,
                         parentSize.y > 0.0f ? (centre.y - rect.y) / parentSize.y : 0.5f);
        glm::vec2 pivot = c->Pivot();
        c->SetAnchors(anchor, anchor);
        c->SetSizeDelta(s);
        // Shifts the pivot so that the child's centre lands on the anchor: pivot x 0 with width 40
        // gives -20.
        c->SetAnchoredPosition((pivot - glm::vec2(0.5f)) * s);
    }
}

}  // namespace engine::ui
