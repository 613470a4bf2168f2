#pragma once
// The run loot bar: money and keys gathered so far, at their current worth.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class CollectibleInventory;

class CollectibleInventoryBar : public engine::Component {
public:
    engine::Handle<engine::GameObject> _rootObject;
    engine::Handle<engine::ui::Text> _moneyText;
    engine::Handle<engine::ui::Text> _keysText;

    void Init(CollectibleInventory* collectibleInventory);
    void Show(bool value);
    void UpdateUI();

private:
    engine::Handle<CollectibleInventory> _collectibleInventory;
};
