/*
 * Declares a passive view: it polls nothing and changes only when its owner calls it. BattleWeapon
 * makes those calls from the weapon's events and from the long-press tick.
 */
#pragma once
// The widgets of one weapon slot: icon, rarity badge, ammunition bar and count, reload overlay
// and long-press gauge.
#include "Battle/WeaponSlotButton.h"
#include "Item/Item.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class Icons;
class Weapon;

class BattleWeaponUI : public engine::Component {
public:
    engine::Handle<engine::ui::Image> _icon;
    engine::Handle<engine::ui::Image> _rarityIcon;
    // Switched as a whole between a filled and an empty cell.
    engine::Handle<engine::GameObject> _weaponShow;
    engine::Handle<engine::ui::Slider> _sliderAmmo;
    engine::Handle<engine::ui::Text> _sliderAmmoCountTMP;
    engine::Handle<engine::GameObject> _reloadTimerShow;
    // Its fill runs from 0 at the start of a reload to 1 at the end.
    engine::Handle<engine::ui::Image> _reloadImage;
    engine::Handle<engine::ui::Text> _reloadTMP;
    engine::Handle<engine::GameObject> _longPressShow;
    engine::Handle<engine::ui::Slider> _sliderLongPress;
    // BattleWeapon listens to its press and release, while this class decides whether it is
    // interactable.
    engine::Handle<WeaponSlotButton> weaponButton;

    void HideCell(const Icons* icons);
    void ShowFullCell(const Item& item, const Weapon& weapon, const Icons* icons);
    void UpdateAmmo(const Weapon& weapon);
    void ShowReload();
    void HideReload();
    void ReloadUpdate(const Weapon& weapon);
    void ShowLongPress();
    void HideLongPress();
    // Takes the seconds still to hold, not the progress made.
    void LongPressUpdate(float remainingTime);

private:
    void SetInteractable(bool on);
    static void SetShown(const engine::Handle<engine::GameObject>& object, bool shown);
};
