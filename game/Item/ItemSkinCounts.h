#pragma once
#include <array>

#include "Item/IItemSkinCounts.h"

// A plain table of skin-list lengths by item type, for code that has the counts but not the
// sprites (tools, tests, benchmarks).
class ItemSkinCounts final : public IItemSkinCounts {
public:
    // Every type gets the same count.
    explicit ItemSkinCounts(int countForEveryType = 0);
    explicit ItemSkinCounts(const std::array<int, ItemTypeCount>& counts);

    void Set(ItemType type, int count);
    int GetMaxSkinIdByType(ItemType type) const override;

private:
    std::array<int, ItemTypeCount> _counts{};
};
