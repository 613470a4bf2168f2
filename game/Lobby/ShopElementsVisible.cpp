/*
 * Switches a shop entry's canvas on or off by testing its corners against the screen. isVisible
 * remembers the last state, so CheckAndToggleVisibility touches the canvas only on a change.
 */
#include "Lobby/ShopElementsVisible.h"

#include "engine/render/Screen.h"

void ShopElementsVisible::SetParts(engine::ui::RectTransform* rect, engine::ui::Canvas* canvas) {
    _shopItemRectTransform = rect;
    _canvas = canvas;
}

// Sets flag and canvas together, so that the later comparison starts from a known state.
void ShopElementsVisible::Init() {
    if (auto* canvas = _canvas.Get()) canvas->SetEnabled(false);
    isVisible = false;
}

void ShopElementsVisible::CheckAndToggleVisibility() {
    bool visible = IsVisible();
    if (visible != isVisible) SetVisibility(visible);
}

void ShopElementsVisible::SetVisibility(bool visible) {
    isVisible = visible;
    if (auto* canvas = _canvas.Get()) canvas->SetEnabled(visible);
}

// Corners exactly on the screen's edge count as inside; without a rect the entry counts as hidden.
bool ShopElementsVisible::IsVisible() const {
    engine::ui::RectTransform* rect = _shopItemRectTransform.Get();
    if (!rect) return false;
    const float w = float(engine::Screen::Width()), h = float(engine::Screen::Height());
    for (const glm::vec3& c : rect->GetWorldCorners())
        if (c.x >= 0.0f && c.x <= w && c.y >= 0.0f && c.y <= h) return true;
    return false;
}
