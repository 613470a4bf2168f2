/*
 * Shows one item on a gear card and closes like any popup. Show needs both scene handles set;
 * without either it logs an error and leaves the card as it was.
 */
#include "UI/EquippedGearInfoPanel.h"

#include "Lobby/Chest/GearUI.h"
#include "ScriptableObject/Icons.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

void EquippedGearInfoPanel::Show(const Item& item) {
    GearUI* card = _gearUI.Get();
    Icons* icons = _icons.Get();
    if (!card || !icons) {
        engine::Log::Error("EquippedGearInfoPanel.Show: the card or the icons are missing.");
        return;
    }
    card->Set(item, *icons);
}

void EquippedGearInfoPanel::DestroyPopup() {
    // A second call on a destroyed panel returns here, so the close event isn't raised again.
    if (IsDestroyed()) return;
    _onClose.Invoke();
    GetScene().Destroy(&gameObject());
}
