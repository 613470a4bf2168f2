#pragma once
// The compare popup: the worn item's card beside the new item's, with Equip and Break. It scales
// in when shown; the chest opener carries out its buttons.
#include "Item/Item.h"
#include "engine/core/Component.h"
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

class GearUI;
class GearUIObtained;
class Icons;
class Inventory;

class CurrentGearUI : public engine::Component {
public:
    // Scene data.
    engine::Handle<GearUI> _current;
    engine::Handle<GearUIObtained> _obtained;
    engine::Handle<engine::ui::Canvas> _currentGear;
    engine::Handle<engine::GameObject> _equipped;
    engine::Handle<engine::GameObject> _switchingGear;
    engine::Handle<engine::GameObject> _rootAnimation;
    engine::Handle<engine::ui::Button> equipButton, dropButton, previousGearButton, nextGearButton;

    void Init();
    void ShowPopup(const Inventory& inventory, const Item& obtainedItem, const Icons& icons);
    void UpdateWeaponPopup(const Inventory& inventory, const Item& obtainedItem, const Icons& icons);
    void HidePopup();

    GearUI* Current() const;
    GearUIObtained* Obtained() const;
    bool IsShown() const;
    const engine::Tween& Sequence() const { return _sequence; }

    void OnDestroy() override;

private:
    void DisplayItems(const Item& current, const Item& obtained, bool haveItem, const Icons& icons);

    glm::vec3 _originalEquipButtonPosition{0.0f};
    float _durationAnimation = 0.5f;
    engine::Tween _sequence;
};
