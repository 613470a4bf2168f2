/*
 * Adds, switches and removes a sorting canvas on a control through a handle. Once the canvas is
 * gone, the switching calls and Destroy do nothing and IsLifted is false.
 */
#include "Training/HighlightPair.h"

#include "Training/Training.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

HighlightPair HighlightPair::Add(engine::GameObject* control) {
    HighlightPair pair;
    if (!control) {
        engine::Log::Error("HighlightPair.Add: there is no control to lift.");
        return pair;
    }
    auto* canvas = control->AddComponent<engine::ui::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(Training::SortOrder);
    pair._canvas = canvas;
    return pair;
}

void HighlightPair::SetLifted(bool overrideSorting) {
    if (engine::ui::Canvas* c = _canvas.Get()) {
        c->SetOverrideSorting(overrideSorting);
        c->SetSortingOrder(overrideSorting ? Training::SortOrder : 0);
    }
}

void HighlightPair::SetCanvasEnabled(bool enabled) {
    if (engine::ui::Canvas* c = _canvas.Get()) c->SetEnabled(enabled);
}

void HighlightPair::Destroy() {
    if (engine::ui::Canvas* c = _canvas.Get()) c->GetScene().Destroy(c);
    // Emptied at once, so a second Destroy has no canvas to act on.
    _canvas.Reset();
}

bool HighlightPair::IsLifted() const {
    engine::ui::Canvas* c = _canvas.Get();
    // Both switches count: a disabled canvas whose override is still set is not lifted.
    return c && c->Enabled() && c->OverrideSorting();
}
