#pragma once
// Lifts one control above a tutorial popup's backdrop: a nested canvas on the control's own
// object that overrides the sorting with the tutorial's order, so the control draws and takes
// touches above the popup (the event system hit-tests every canvas at its own order, so no
// separate raycaster component is needed). Override off, or the canvas disabled, drops the
// control back under the backdrop. Adding it never changes the control's active flag: on an
// inactive control it takes effect once the control is shown.
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

class HighlightPair {
public:
    HighlightPair() = default;
    // Null: an empty pair (logged), every call does nothing.
    static HighlightPair Add(engine::GameObject* control);

    void SetLifted(bool overrideSorting);
    void SetCanvasEnabled(bool enabled);
    // Removes the canvas from the control.
    void Destroy();

    engine::ui::Canvas* Canvas() const { return _canvas.Get(); }
    bool IsLifted() const;

private:
    engine::Handle<engine::ui::Canvas> _canvas;
};
