#pragma once
#include <array>
#include <span>

#include "Item/IItemSkinCounts.h"
#include "Item/Item.h"
#include "Item/ItemProbabilitySettings.h"

class Inventory;

// Rolls new items. Every operation draws, in this order and only for what it is not given:
// rarity (one value in [0, 1]), type, skin, the item's four stats, its additional attributes.
class ItemGenerator {
public:
    ItemGenerator() = delete;

    // What a chest yields: a White item for the first clothing cell still at level 0, else the
    // random roll below.
    static Item GenerateChestItem(int chestLevel, const ItemProbabilitySettings& probabilitySettings,
                                  const IItemSkinCounts& icons, const Inventory& inventory);
    // The random roll: a rarity allowed at this chest level, any type, a random skin.
    static Item GenerateRandomItem(int level, const ItemProbabilitySettings& probabilitySettings,
                                   const IItemSkinCounts& icons);
    static Item GenerateItemTypeWithRarity(int level, const IItemSkinCounts& icons, ItemType itemType,
                                           Rarity rarity);
    // All five rarities are possible, whatever the level.
    static Item GenerateSpecificTypeItem(int level, const ItemProbabilitySettings& probabilitySettings,
                                         const IItemSkinCounts& icons, ItemType itemType);
    static Item GenerateItemRarityRandom(int level, Rarity rarity, const IItemSkinCounts& icons);
    static Item GenerateItemRarityClothingItem(int level, Rarity rarity, const IItemSkinCounts& icons);
    static Item GenerateItemRarityWeaponItem(int level, Rarity rarity, const IItemSkinCounts& icons);

    // The rarities a chest of this level can yield, worst first.
    static std::span<const Rarity> AllowedRarities(int chestLevel);
    // The chance of each rarity (indexed by Rarity) for the next random roll of a chest of this
    // level: the same walk from the best allowed rarity down that the roll makes, with every
    // threshold clamped to [0, 1]. The values sum to 1.
    static std::array<double, RarityCount> RarityOdds(int chestLevel, const ItemProbabilitySettings& settings);

private:
    static Rarity DetermineRarityBasedOnLevel(const ItemProbabilitySettings& settings,
                                              std::span<const Rarity> allowedRarities);
    static Rarity DetermineRarity(const ItemProbabilitySettings& settings);
    static ItemType GetRandomItemType();
    static int GetRandomItemSkinByType(ItemType type, const IItemSkinCounts& icons);
    static Item MakeItem(int level, ItemType type, Rarity rarity, const IItemSkinCounts& icons);
    static void CheckLevel(const char* method, int level);
};
