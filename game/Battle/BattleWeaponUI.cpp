/*
 * Paints one weapon slot from values read off the weapon at each call, without caching any of
 * them. ShowFullCell brings the whole cell to a clean state, after which the ammo, reload and
 * long-press calls each change their own part. Every widget is optional, and a missing one is
 * skipped.
 */
#include "Battle/BattleWeaponUI.h"

#include <fmt/format.h>

#include "Battle/Weapons/Weapon.h"
#include "ScriptableObject/Icons.h"
#include "SharedData.h"
#include "engine/core/GameObject.h"

void BattleWeaponUI::SetInteractable(bool on) {
    if (auto* b = weaponButton.Get()) b->SetInteractable(on);
}

void BattleWeaponUI::SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (auto* go = object.Get()) go->SetActive(shown);
}

void BattleWeaponUI::HideCell(const Icons* icons) {
    SetInteractable(false);
    SetShown(_weaponShow, false);
    engine::ui::SpriteRef transparent = icons ? icons->transparentIcon : nullptr;
    for (auto* image : {_icon.Get(), _rarityIcon.Get()})
        if (image) {
            image->sprite = transparent;
            // Without a sprite an image draws a plain rectangle; an empty cell shows nothing.
            image->color.a = transparent ? image->color.a : 0.0f;
        }
}

void BattleWeaponUI::ShowFullCell(const Item& item, const Weapon& weapon, const Icons* icons) {
    SetInteractable(true);
    SetShown(_weaponShow, true);
    if (icons) {
        if (auto* icon = _icon.Get()) {
            icon->sprite = icons->GetItemSprite(item.Type, item.SkinId);
            // HideCell may have set the alpha to 0, so it has to be restored when the cell is
            // filled again.
            icon->color.a = 1.0f;
        }
        if (auto* badge = _rarityIcon.Get()) {
            badge->sprite = icons->GetRarityBattleSprite(item.Rarity);
            badge->color.a = 1.0f;
        }
    }
    UpdateAmmo(weapon);
    // Clears an overlay left by a previous weapon that was replaced in the middle of its reload.
    HideReload();
    HideLongPress();
}

void BattleWeaponUI::UpdateAmmo(const Weapon& weapon) {
    int ammo = weapon.CurrentAmmo();
    int max = weapon.MaxAmmo();
    // A weapon without data has no magazine, and a hit pending during a reload takes the count
    // below zero: neither may turn the bar into NaN or a negative fill.
    if (auto* slider = _sliderAmmo.Get()) slider->SetValue(max > 0 && ammo > 0 ? float(ammo) / float(max) : 0.0f);
    if (auto* text = _sliderAmmoCountTMP.Get()) text->SetText(fmt::format("{0}", ammo));
}

void BattleWeaponUI::ShowReload() {
    // The button stays locked until HideReload, so the two calls have to come in pairs.
    SetInteractable(false);
    SetShown(_reloadTimerShow, true);
}

void BattleWeaponUI::HideReload() {
    SetInteractable(true);
    SetShown(_reloadTimerShow, false);
}

void BattleWeaponUI::ReloadUpdate(const Weapon& weapon) {
    float left = weapon.CurrentReloadTimer();
    float time = weapon.ReloadTime();
    // The fill grows as the time runs out: 0.5 seconds left of 2.0 gives 0.75. A reload time of
    // zero counts as finished, which avoids dividing by it.
    if (auto* image = _reloadImage.Get()) image->SetFillAmount(time > 0.0f ? 1.0f - left / time : 1.0f);
    if (auto* text = _reloadTMP.Get()) text->SetText(fmt::format("{0:.1f}", left));
}

void BattleWeaponUI::ShowLongPress() { SetShown(_longPressShow, true); }
void BattleWeaponUI::HideLongPress() { SetShown(_longPressShow, false); }

void BattleWeaponUI::LongPressUpdate(float remainingTime) {
    // Turns time left into progress: a quarter of the duration remaining gives 0.75, and 0
    // remaining fills the gauge.
    if (auto* slider = _sliderLongPress.Get()) slider->SetValue(1.0f - remainingTime / SharedData::LongPressDuration);
}
