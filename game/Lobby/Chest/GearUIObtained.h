#pragma once
// The new item's card in the compare popup: an arrow per stat and the combat-power difference.
#include "Item/ItemStats.h"
#include "Lobby/Chest/GearUI.h"

class GearUIObtained : public GearUI {
public:
    // Scene data.
    engine::Handle<engine::ui::Image> _hpArrow, _atkArrow, _defArrow, _spdArrow;
    engine::Handle<engine::GameObject> _powerObject;
    TextHandle _powerTMP;

    void CompareCharacteristics(const ItemStats& current, const ItemStats& obtained, const Icons& icons, bool haveItem);
};
