/*
 * Declares the component that ties the cells, the preview and the stats display together; the cell
 * pointers are set from outside and must be in place before Init, which builds the private lists
 * from them.
 */
#pragma once
// The ten equipped items, one per item type, with the totals the rest of the game reads.
#include <vector>

#include "Item/AdditionalAttributes.h"
#include "Item/Item.h"
#include "Item/ItemStats.h"
#include "engine/core/Component.h"

class Icons;
class InventoryCell;
class SkinViewer;
class StatsUI;

class Inventory : public engine::Component {
public:
    Icons* _icons = nullptr;
    // Borrowed cells: this class never deletes them, and one left null is logged and dropped from
    // the lists.
    InventoryCell* _head = nullptr;
    InventoryCell* _torso = nullptr;
    InventoryCell* _legs = nullptr;
    InventoryCell* _gloves = nullptr;
    InventoryCell* _vest = nullptr;
    InventoryCell* _boots = nullptr;
    InventoryCell* _pistol = nullptr;
    InventoryCell* _shotgun = nullptr;
    InventoryCell* _rifle = nullptr;
    InventoryCell* _grenade = nullptr;
    StatsUI* _statsUI = nullptr;

    void Init(SkinViewer* skinViewer);
    void EquipItem(const Item& item);
    Item GetItem(ItemType type) const;
    // A slot out of range is clamped here, while the two calculations below throw.
    Item GetWeapon(int slot) const;
    float CalculateTotalPowerWithWeapon(int weaponSlot) const;
    AdditionalAttributes CalculateTotalAttributesWithWeapon(int weaponSlot) const;
    // A reference to the cached totals, which the next recalculation overwrites; copy it to
    // compare before and after.
    const ItemStats& TotalStatsWithStrongWeapon() const { return _totalStatsWithStrongWeapon; }
    const AdditionalAttributes& TotalAttributesWithStrongWeapon() const { return _totalAttributesWithStrongWeapon; }
    bool FindLevelZeroItemTypeInClothInventory(ItemType& itemType) const;
    void CalculateTotalStats();
    // These two move only the index; totals and preview stay as they were.
    void PreviousWeapon() { ChangeWeapon(-1); }
    void NextWeapon() { ChangeWeapon(+1); }
    void SetInventoryCellWeapon(int weaponNumber) { _currentWeapon = weaponNumber; }
    Item GetWeakWeapon(float obtainedPower);
    int CurrentWeapon() const { return _currentWeapon; }

    const ItemStats& TotalStatsCloth() const { return _totalStatsCloth; }

private:
    void BuildCellLists();
    void Load();
    void Save();
    void ChangeWeapon(int step);
    InventoryCell* GetItemInInventory(ItemType type) const;
    const InventoryCell* WeaponCell(int slot) const;
    const Item& WeaponInSlot(int weaponSlot, const char* method) const;

    SkinViewer* _skinViewer = nullptr;
    std::vector<InventoryCell*> _inventoryClothCells;
    // Free of nulls once built; the index is the weapon slot.
    std::vector<InventoryCell*> _inventoryWeaponCells;
    int _currentWeapon = 0;
    ItemStats _totalStatsCloth;
    AdditionalAttributes _totalAttributesCloth;
    ItemStats _totalStatsWithStrongWeapon;
    AdditionalAttributes _totalAttributesWithStrongWeapon;
};
