#pragma once
#include "Item/ItemType.h"

// Where item generation learns how many skins each item type has: the data asset of sprites and
// meshes answers it from the length of the type's skin list. Entry 0 of a list is never rolled.
class IItemSkinCounts {
public:
    virtual ~IItemSkinCounts() = default;
    // The number of entries in the type's skin list; 0 for a type without one.
    virtual int GetMaxSkinIdByType(ItemType type) const = 0;
};
