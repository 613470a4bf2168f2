/*
 * Pulls its figures from the inventory whenever UpdateUI is called, and holds no counts itself.
 * The values come from the raw counts, so money shows its worth during the battle, before
 * CalculateRewards has run.
 */
#include "Battle/CollectibleInventoryBar.h"

#include "AbbrevationUtility.h"
#include "Battle/CollectibleInventory.h"

void CollectibleInventoryBar::Init(CollectibleInventory* collectibleInventory) {
    _collectibleInventory = engine::Handle<CollectibleInventory>(collectibleInventory);
    UpdateUI();
}

void CollectibleInventoryBar::Show(bool value) {
    if (auto* root = _rootObject.Get()) root->SetActive(value);
}

void CollectibleInventoryBar::UpdateUI() {
    CollectibleInventory* store = _collectibleInventory.Get();
    // Before Init, or once the store is gone, the texts keep what they last showed.
    if (!store) return;
    if (auto* money = _moneyText.Get())
        money->SetText(AbbrevationUtility::AbbreviateNumber(int64_t(store->CalculateItemValue(CollectibleType::Money))));
    if (auto* keys = _keysText.Get()) keys->SetText(std::to_string(store->CalculateItemValue(CollectibleType::Keys)));
}
