/*
 * Supplies layout groups with the children that take part, in child order, and the size each one
 * wants. A child that is itself a group is asked for its own PreferredSize, so measuring can
 * descend through nested groups.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

std::vector<RectTransform*> LayoutGroup::LayoutChildren(RectTransform& self) const {
    std::vector<RectTransform*> out;
    for (Transform* child : self.transform().Children()) {
        GameObject& o = child->gameObject();
        if (!o.ActiveSelf() || o.IsDestroyed()) continue;
        auto* rt = o.GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* le = o.GetComponent<LayoutElement>(); le && le->Enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

// Starts from the size delta, which an enabled group or, failing that, an enabled text replaces;
// layout element hints then override each axis separately.
glm::vec2 LayoutGroup::ChildPreferredSize(RectTransform& child) {
    glm::vec2 size = child.SizeDelta();
    if (auto* group = child.GetComponent<LayoutGroup>(); group && group->Enabled()) size = group->PreferredSize(child);
    else if (auto* text = child.GetComponent<Text>(); text && text->Enabled()) size = text->PreferredSize();
    if (auto* le = child.GetComponent<LayoutElement>(); le && le->Enabled()) {
        if (le->preferredWidth >= 0.0f) size.x = le->preferredWidth;
        if (le->preferredHeight >= 0.0f) size.y = le->preferredHeight;
        // Minimums come after the preferred size: preferred 80 with minimum 100 gives 100.
        if (le->minWidth >= 0.0f) size.x = std::max(size.x, le->minWidth);
        if (le->minHeight >= 0.0f) size.y = std::max(size.y, le->minHeight);
    }
    return size;
}

}  // namespace engine::ui
