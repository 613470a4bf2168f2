/*
 * Rolls an item's stats from its level and rarity, computes its price, and hands saving and
 * loading to ItemRecord.
 */
#include "Item/Item.h"

#include <cstdint>
#include <limits>

#include "Item/ItemRecord.h"
#include "engine/core/Random.h"

namespace {

// Saturates instead of wrapping, so an oversized bound stays at the nearest int limit.
int32_t ClampToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int RollStat(int64_t minInclusive, int64_t maxExclusive) {
    return engine::Random::Range(ClampToInt32(minInclusive), ClampToInt32(maxExclusive));
}

}  // namespace

Item::Item(ItemType type, ::Rarity rarity, int level, int skinId)
    : Type(type), Rarity(rarity), Level(level), SkinId(skinId) {
    // 64-bit bounds so an absurd level cannot overflow; the draws are clamped to the int range.
    const int64_t r = static_cast<int64_t>(rarity) + 1;
    const int64_t a = 2 * static_cast<int64_t>(level);
    // The four stats share this lower bound. For level 3 and rarity value 2, r is 3, a is 6 and m
    // is 15, giving attack 15 to 30, defense 15 to 24, health 15 to 42 and speed 15 to 18.
    const int64_t m = r * (a - 1);
    // Separate statements fix the order of the draws; as constructor arguments they could be
    // evaluated in any order.
    int attack = RollStat(m, r * (a + 4) + 1);
    int defense = RollStat(m, r * (a + 2) + 1);
    int health = RollStat(m, r * (a + 8) + 1);
    int speed = RollStat(m, r * a + 1);
    Stats = ItemStats(attack, defense, health, speed, CalculatePrice(level, rarity));
}

int Item::CalculatePrice(int level, ::Rarity rarity) {
    return ClampToInt32(static_cast<int64_t>(level) * (static_cast<int64_t>(rarity) + 1) * 10);
}

std::string Item::ToJson() const { return ItemRecord::Write(*this); }

std::optional<Item> Item::FromJson(std::string_view json) { return ItemRecord::Read(json); }
