#pragma once
// One reward icon of an end panel: the pickup's sprite over its value.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class CollectibleUI : public engine::Component {
public:
    engine::Handle<engine::ui::Text> _valueTMP;
    engine::Handle<engine::ui::Image> _icon;

    void Set(engine::ui::SpriteRef sprite, int value) {
        if (auto* icon = _icon.Get()) icon->sprite = std::move(sprite);
        if (auto* text = _valueTMP.Get()) text->SetText(std::to_string(value));
    }
};
