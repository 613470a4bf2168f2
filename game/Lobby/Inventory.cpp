/*
 * Keeps the equipped items in two lists of cells, clothes and weapons, and derives the player's
 * totals from them. Init stores the skin viewer and loads: the lists are built, the save fills the
 * cells, the preview and cells are redrawn and the totals are summed. EquipItem then repeats the
 * later steps for one item and saves. The lists are empty until Init has run, and the totals are
 * cached, so the power and attribute queries reflect the last CalculateTotalStats.
 */
#include "Lobby/Inventory.h"

#include "Lobby/InventoryCell.h"
#include "Lobby/SkinViewer.h"
#include "Lobby/StatsUI.h"
#include "SaveManager.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Numeric.h"

void Inventory::BuildCellLists() {
    _inventoryClothCells = {_head, _torso, _legs, _gloves, _vest, _boots};
    // The order here fixes the weapon slots: pistol 0, shotgun 1, rifle 2, grenade 3.
    _inventoryWeaponCells = {_pistol, _shotgun, _rifle, _grenade};
    for (auto* list : {&_inventoryClothCells, &_inventoryWeaponCells}) {
        for (InventoryCell* c : *list)
            if (!c) engine::Log::Error("Inventory.BuildCellLists: a cell is not set.");
        // Nulls go so that later loops can use each cell without a check. Removal closes the gap:
        // with no shotgun cell, the rifle becomes slot 1 and the grenade slot 2.
        list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
    }
}

void Inventory::Init(SkinViewer* skinViewer) {
    _skinViewer = skinViewer;
    Load();
}

void Inventory::Load() {
    BuildCellLists();
    // The false asks for loading into the cells, where Save passes true; with no save manager the
    // cells keep the items they have.
    if (auto* save = SaveManager::instance.Get()) save->InventoryItems(false, _inventoryClothCells, _inventoryWeaponCells);
    for (InventoryCell* c : _inventoryClothCells)
        if (_skinViewer) _skinViewer->UpdateSkin(c->item, _icons);
    for (auto* list : {&_inventoryClothCells, &_inventoryWeaponCells})
        for (InventoryCell* c : *list) c->Set(c->item, _icons);
    CalculateTotalStats();
}

void Inventory::Save() {
    if (auto* save = SaveManager::instance.Get()) save->InventoryItems(true, _inventoryClothCells, _inventoryWeaponCells);
}

// Matches the type of the item a cell holds now, clothes first, not the cell's name, so a cell is
// found only if its item already carries that type.
InventoryCell* Inventory::GetItemInInventory(ItemType type) const {
    for (auto* list : {&_inventoryClothCells, &_inventoryWeaponCells})
        for (InventoryCell* c : *list)
            if (c->item.Type == type) return c;
    return nullptr;
}

void Inventory::EquipItem(const Item& item) {
    if (InventoryCell* cell = GetItemInInventory(item.Type))
        cell->Set(item, _icons);
    else
        engine::Log::Warning("Inventory.EquipItem: no cell holds the type {0}; the item is not placed.", ToString(item.Type));
    if (_skinViewer) _skinViewer->UpdateSkin(item, _icons);
    // Comes after Set so the sums count the new item, and after UpdateSkin because it hands the
    // viewer the strongest weapon last.
    CalculateTotalStats();
    Save();
}

Item Inventory::GetItem(ItemType type) const {
    if (InventoryCell* cell = GetItemInInventory(type)) return cell->item;
    engine::Log::Error("Inventory.GetItem.type {0} - ArgumentOutOfRangeException", ToString(type));
    throw engine::ArgumentOutOfRange("type");
}

const InventoryCell* Inventory::WeaponCell(int slot) const {
    if (_inventoryWeaponCells.empty()) return nullptr;
    // With four cells, slot -1 becomes 0 and slot 9 becomes 3. The empty check must come first,
    // since clamping to an upper bound of -1 is undefined.
    slot = std::clamp(slot, 0, int(_inventoryWeaponCells.size()) - 1);
    return _inventoryWeaponCells[size_t(slot)];
}

Item Inventory::GetWeapon(int slot) const {
    const InventoryCell* c = WeaponCell(slot);
    return c ? c->item : Item();
}

// These slots are not clamped: a wrong slot is a caller's fault, not a reason to read past the cells.
const Item& Inventory::WeaponInSlot(int weaponSlot, const char* method) const {
    // Compared as int, so a negative slot is caught before the cast to size_t would turn it into a
    // huge index. The method name only labels the log line.
    if (weaponSlot < 0 || weaponSlot >= int(_inventoryWeaponCells.size())) {
        engine::Log::Error("Inventory.{0}.weaponSlot {1} - ArgumentOutOfRangeException", method, weaponSlot);
        throw engine::ArgumentOutOfRange("weaponSlot");
    }
    return _inventoryWeaponCells[size_t(weaponSlot)]->item;
}

float Inventory::CalculateTotalPowerWithWeapon(int weaponSlot) const {
    return _totalStatsCloth.TotalCombatPower + WeaponInSlot(weaponSlot, "CalculateTotalPowerWithWeapon").Stats.TotalCombatPower;
}

AdditionalAttributes Inventory::CalculateTotalAttributesWithWeapon(int weaponSlot) const {
    const Item& w = WeaponInSlot(weaponSlot, "CalculateTotalAttributesWithWeapon");
    AdditionalAttributes a;
    a.CritChance = 0.0f + w.AdditionalAttributes.CritChance;
    a.CritChance = a.CritChance + _totalAttributesCloth.CritChance;
    a.Vampirism = 0.0f + w.AdditionalAttributes.Vampirism;
    a.Vampirism = a.Vampirism + _totalAttributesCloth.Vampirism;
    return a;
}

bool Inventory::FindLevelZeroItemTypeInClothInventory(ItemType& itemType) const {
    for (InventoryCell* c : _inventoryClothCells) {
        if (c->item.Level == 0) {
            itemType = c->item.Type;
            return true;
        }
    }
    // Head is only a filler here and also a possible real result, so callers must test the
    // returned bool first.
    itemType = ItemType::Head;
    return false;
}

namespace {
// Totals are sums of the items' own values, added in this order.
void AddToTotals(ItemStats& stats, AdditionalAttributes& attributes, const Item& item) {
    // Saturating, so extreme saved stats cannot wrap into a negative maximum health.
    stats.Health = engine::SaturatingAdd(stats.Health, item.Stats.Health);
    stats.Attack = engine::SaturatingAdd(stats.Attack, item.Stats.Attack);
    stats.Defense = engine::SaturatingAdd(stats.Defense, item.Stats.Defense);
    stats.Speed = engine::SaturatingAdd(stats.Speed, item.Stats.Speed);
    stats.TotalCombatPower += item.Stats.TotalCombatPower;
    attributes.Vampirism += item.AdditionalAttributes.Vampirism;
    attributes.CritChance += item.AdditionalAttributes.CritChance;
}
}  // namespace

void Inventory::CalculateTotalStats() {
    // Start from zero, or each call would add the clothes once more.
    _totalStatsCloth = ItemStats();
    _totalAttributesCloth = AdditionalAttributes();
    for (InventoryCell* c : _inventoryClothCells) AddToTotals(_totalStatsCloth, _totalAttributesCloth, c->item);

    // The strict comparison keeps the lowest slot on a tie: powers 5, 9, 9, 3 pick slot 1. The
    // result replaces whatever weapon was current before.
    int strongest = 0;
    for (int i = 1; i < int(_inventoryWeaponCells.size()); ++i)
        if (_inventoryWeaponCells[size_t(i)]->item.Stats.TotalCombatPower >
            _inventoryWeaponCells[size_t(strongest)]->item.Stats.TotalCombatPower)
            strongest = i;
    _currentWeapon = strongest;

    _totalStatsWithStrongWeapon = ItemStats();
    _totalStatsWithStrongWeapon.Attack = _totalStatsCloth.Attack;
    _totalStatsWithStrongWeapon.Defense = _totalStatsCloth.Defense;
    _totalStatsWithStrongWeapon.Health = _totalStatsCloth.Health;
    _totalStatsWithStrongWeapon.Speed = _totalStatsCloth.Speed;
    _totalStatsWithStrongWeapon.TotalCombatPower = _totalStatsCloth.TotalCombatPower;
    _totalAttributesWithStrongWeapon = AdditionalAttributes(_totalAttributesCloth.CritChance, _totalAttributesCloth.Vampirism);
    // Without weapon cells these totals stay equal to those of the clothes.
    if (!_inventoryWeaponCells.empty()) {
        const Item& w = _inventoryWeaponCells[size_t(_currentWeapon)]->item;
        if (_skinViewer) _skinViewer->UpdateWeapon(w);
        AddToTotals(_totalStatsWithStrongWeapon, _totalAttributesWithStrongWeapon, w);
    }
    if (_statsUI) {
        const ItemStats& t = _totalStatsWithStrongWeapon;
        _statsUI->Set(t.Health, t.Attack, t.Defense, t.Speed, engine::SaturateToInt(t.TotalCombatPower));
    }
}

void Inventory::ChangeWeapon(int step) {
    int n = int(_inventoryWeaponCells.size());
    if (n == 0) return;
    // The second modulo wraps negative steps: with four weapons, -1 from slot 0 gives -1 % 4 = -1,
    // plus 4 is 3; +1 from slot 3 gives 0.
    _currentWeapon = ((_currentWeapon + step) % n + n) % n;
}

Item Inventory::GetWeakWeapon(float obtainedPower) {
    (void)obtainedPower;
    if (_inventoryWeaponCells.empty()) return Item();
    int weakest = 0;
    for (int i = 1; i < int(_inventoryWeaponCells.size()); ++i)
        if (_inventoryWeaponCells[size_t(i)]->item.Stats.TotalCombatPower <
            _inventoryWeaponCells[size_t(weakest)]->item.Stats.TotalCombatPower)
            weakest = i;
    // Asking for the weakest weapon also makes it the current one, until something selects
    // another.
    _currentWeapon = weakest;
    return _inventoryWeaponCells[size_t(weakest)]->item;
}
