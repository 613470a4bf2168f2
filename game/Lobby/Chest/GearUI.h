#pragma once
// An item card: icon on its rarity frame, level, name in the rarity colour, the four stats and up
// to two attribute rows (critical chance first, then life steal).
#include <array>
#include <string>

#include "Item/Item.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class Icons;

class GearUI : public engine::Component {
public:
    using TextHandle = engine::Handle<engine::ui::Text>;

    // Scene data.
    engine::Handle<engine::ui::RectTransform> _centerGear;
    engine::Handle<engine::ui::Image> _icon, _rarity;
    TextHandle _level, _nameTMP, _hpTMP, _atkTMP, _defTMP, _spdTMP;
    std::array<TextHandle, 2> _additionalAttribute, _additionalAttributeValue, _additionalAttributeDescription;

    static const std::array<std::string, 2> AttributeNames;
    static const std::array<std::string, 2> AttributeDescriptions;

    void Set(const Item& item, const Icons& icons);
    // Where a broken item's money starts.
    engine::ui::RectTransform* GetCenter() const { return _centerGear.Get(); }

private:
    void SetAttributes(const AdditionalAttributes& attributes);
};
