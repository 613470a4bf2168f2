/*
 * Finds a graphic's rectangle and works out its opacity under the canvas groups around it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

float Graphic::EffectiveAlpha() const {
    float a = color.a;
    for (const Transform* t = &transform(); t; t = t->Parent()) {
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            a *= g->alpha;
            // Stops after applying this group's own alpha: colour alpha 0.8 in such a group at 0.5
            // gives 0.4, whatever lies above.
            if (g->ignoreParentGroups) break;
        }
    }
    return a;
}

}  // namespace engine::ui
