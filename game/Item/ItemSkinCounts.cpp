/*
 * Keeps one number for each item type in a fixed array indexed by the enum value, and checks the
 * type first so that a bad one never reaches the array.
 */
#include "Item/ItemSkinCounts.h"

#include "engine/core/Log.h"

ItemSkinCounts::ItemSkinCounts(int countForEveryType) { _counts.fill(countForEveryType); }

ItemSkinCounts::ItemSkinCounts(const std::array<int, ItemTypeCount>& counts) : _counts(counts) {}

void ItemSkinCounts::Set(ItemType type, int count) {
    if (!IsValid(type)) {
        engine::Log::Error("ItemSkinCounts.Set: item type {0} has no skin list.", ToString(type));
        return;
    }
    _counts[static_cast<size_t>(type)] = count;
}

int ItemSkinCounts::GetMaxSkinIdByType(ItemType type) const {
    // A type outside the table reads as 0 and, unlike in Set, is not logged.
    if (!IsValid(type)) return 0;
    return _counts[static_cast<size_t>(type)];
}
