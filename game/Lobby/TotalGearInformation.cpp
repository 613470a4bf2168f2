/*
 * Turns a press of the gear button into a popup request and fills the popup from the inventory
 * once it is made. Init must run first, since it stores both pointers and subscribes to the
 * button.
 */
#include "Lobby/TotalGearInformation.h"

#include "Audio/AudioManager.h"
#include "Lobby/Inventory.h"
#include "UI/TotalGearInformationPanel.h"
#include "UI/UIFactory.h"

void TotalGearInformation::Init(UIFactory* uiFactory, Inventory* inventory) {
    _uiFactory = uiFactory;
    _inventory = inventory;
    // The token test keeps a repeated Init from adding a second listener, which would request two
    // popups per click.
    if (engine::ui::Button* button = totalGearInformationButton.Get(); button && !_clickToken)
        _clickToken = button->onClick.AddListener(this, &TotalGearInformation::OnClick);
}

void TotalGearInformation::OnClick() {
    if (_uiFactory) {
        Inventory* inventory = _inventory;
        // The callback holds a handle, not the raw pointer, so it can tell whether the inventory
        // still exists when the popup arrives.
        engine::Handle<Inventory> inventoryHandle(inventory);
        _uiFactory->CreatePopup(PopupsName::TotalGearInformation, [inventoryHandle](IPopup* popup) {
            auto* panel = dynamic_cast<TotalGearInformationPanel*>(popup);
            if (Inventory* inv = inventoryHandle.Get(); panel && inv) panel->Show(*inv);
        });
    }
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(Sound::ButtonClick, false);
}

void TotalGearInformation::OnDestroy() {
    if (engine::ui::Button* button = totalGearInformationButton.Get()) button->onClick.RemoveListener(_clickToken);
    _clickToken = {};
}
