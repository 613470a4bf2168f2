/*
 * Opens the gear panel when a filled cell is pressed and destroys it when the press ends; a handle
 * to the panel links the two events.
 */
#include "Lobby/ItemPressWatcher.h"

#include "Lobby/InventoryCell.h"
#include "UI/EquippedGearInfoPanel.h"
#include "UI/UIFactory.h"
#include "engine/core/Injector.h"

void ItemPressWatcher::InjectDependencies(engine::Injector& injector) {
    injector.Call(this, &ItemPressWatcher::Construct);
}

EquippedGearInfoPanel* ItemPressWatcher::Panel() const { return _equippedGearInfoPanel.Get(); }

void ItemPressWatcher::OnPointerDown(engine::ui::PointerEventData&) {
    InventoryCell* cell = _inventoryCell.Get();
    // A live panel handle blocks a second popup while the first exists.
    if (_equippedGearInfoPanel || !cell || cell->item.Level <= 0 || !_uiFactory) return;
    // The callback may run later, so it holds handles rather than raw pointers and checks that
    // watcher and cell still exist.
    engine::Handle<ItemPressWatcher> self(this);
    engine::Handle<InventoryCell> cellHandle(cell);
    _uiFactory->CreatePopup(PopupsName::EquippedGearInfoPanel, [self, cellHandle](IPopup* popup) {
        ItemPressWatcher* watcher = self.Get();
        if (!watcher) return;
        auto* panel = dynamic_cast<EquippedGearInfoPanel*>(popup);
        watcher->_equippedGearInfoPanel = panel;
        if (InventoryCell* c = cellHandle.Get(); panel && c) panel->Show(c->item);
    });
}

void ItemPressWatcher::OnPointerUp(engine::ui::PointerEventData&) {
    // Whether shown or still waiting in the queue: a lifted finger wants no card.
    if (EquippedGearInfoPanel* panel = _equippedGearInfoPanel.Get()) panel->DestroyPopup();
    // Clearing the handle lets the next press open a panel again.
    _equippedGearInfoPanel = {};
}
