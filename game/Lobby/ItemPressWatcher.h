#pragma once
// On an inventory cell: while a finger is held on a filled cell, its item's card is shown.
#include "engine/core/Component.h"
#include "engine/ui/EventInterfaces.h"

class EquippedGearInfoPanel;
class InventoryCell;
class UIFactory;

class ItemPressWatcher : public engine::Component, public engine::ui::IPointerDownHandler, public engine::ui::IPointerUpHandler {
public:
    void Construct(UIFactory* uiFactory) { _uiFactory = uiFactory; }
    void InjectDependencies(engine::Injector& injector) override;

    // Scene data.
    engine::Handle<InventoryCell> _inventoryCell;

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;

    // The panel this watcher opened, while it exists (shown or still queued).
    EquippedGearInfoPanel* Panel() const;

private:
    engine::Handle<EquippedGearInfoPanel> _equippedGearInfoPanel;
    UIFactory* _uiFactory = nullptr;
};
