#pragma once
// A shop entry that is drawn only while on screen: its own canvas is switched off when none of
// its corners lies on the screen.
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

class ShopElementsVisible : public engine::Component {
public:
    // Scene data.
    void SetParts(engine::ui::RectTransform* rect, engine::ui::Canvas* canvas);

    void Init();
    void CheckAndToggleVisibility();
    void SetVisibility(bool visible);
    // Whether any of the four corners lies within the screen.
    bool IsVisible() const;

    bool isVisible = false;

private:
    engine::Handle<engine::ui::RectTransform> _shopItemRectTransform;
    engine::Handle<engine::ui::Canvas> _canvas;
};
