/*
 * Resizes a rectangle to the size its layout group, or failing that its text, asks for, on each
 * axis whose fit mode allows it.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void ContentSizeFitter::Fit() {
    if (!Enabled()) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    glm::vec2 preferred(0.0f);
    // An enabled group wins over a text on the same object; a disabled one falls through to the
    // text.
    if (auto* group = GetComponent<LayoutGroup>(); group && group->Enabled())
        preferred = group->PreferredSize(*rt);
    else if (auto* text = GetComponent<Text>())
        preferred = text->PreferredSize();
    else
        return;
    if (horizontalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(Axis::Horizontal, preferred.x);
    if (verticalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(Axis::Vertical, preferred.y);
}

}  // namespace engine::ui
