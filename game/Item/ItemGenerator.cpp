/*
 * Builds items by settling rarity and type, then passing both to MakeItem, which adds the skin,
 * the stats and the additional attributes. The public generators differ in which of the two they
 * draw and from which pool. Rarity comes from one random value compared with cumulative
 * thresholds, best rarity first, and RarityOdds computes the chances of that same walk without
 * drawing. A change to the walk therefore has to be made in both places.
 */
#include "Item/ItemGenerator.h"

#include <algorithm>

#include "Lobby/Inventory.h"

#include <array>

#include "Item/AdditionalAttributesGenerator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

// These lists must run from worst to best with White first, because the rarity walks read them
// backwards and stop at White.
constexpr std::array<Rarity, 2> ChestLevel1 = {Rarity::White, Rarity::Green};
constexpr std::array<Rarity, 3> ChestLevel2 = {Rarity::White, Rarity::Green, Rarity::Blue};
constexpr std::array<Rarity, 4> ChestLevel3 = {Rarity::White, Rarity::Green, Rarity::Blue, Rarity::Purple};
constexpr std::array<Rarity, 5> AllRarities = {Rarity::White, Rarity::Green, Rarity::Blue, Rarity::Purple,
                                               Rarity::Gold};

constexpr std::array<ItemType, 6> ClothingTypes = {ItemType::Head,   ItemType::Torso, ItemType::Legs,
                                                   ItemType::Gloves, ItemType::Vest,  ItemType::Boots};
constexpr std::array<ItemType, 4> WeaponTypes = {ItemType::Pistol, ItemType::Shotgun, ItemType::Rifle,
                                                 ItemType::Grenade};

// Gives the cumulative bound, not the rarity's own share. White has no setting and gets 1, which
// covers whatever is left.
float Threshold(const ItemProbabilitySettings& settings, Rarity rarity) {
    switch (rarity) {
        case Rarity::Gold: return settings.GoldChance();
        case Rarity::Purple: return settings.PurpleChance();
        case Rarity::Blue: return settings.BlueChance();
        case Rarity::Green: return settings.GreenChance();
        case Rarity::White: break;
    }
    return 1.0f;
}

}  // namespace

// Levels outside 1 to 3, including 0 and negative ones, get all five rarities. The span points at
// constants with static storage, so it stays valid after the return.
std::span<const Rarity> ItemGenerator::AllowedRarities(int chestLevel) {
    switch (chestLevel) {
        case 1: return ChestLevel1;
        case 2: return ChestLevel2;
        case 3: return ChestLevel3;
        default: return AllRarities;
    }
}

// With chest level 2 and drop-chance level 0, Blue takes 0.1, Green takes 0.25 - 0.1 = 0.15 and
// White the remaining 0.75, while Purple and Gold stay 0.
std::array<double, RarityCount> ItemGenerator::RarityOdds(int chestLevel, const ItemProbabilitySettings& settings) {
    std::array<double, RarityCount> odds{};
    std::span<const Rarity> allowed = AllowedRarities(chestLevel);
    // Each rarity takes what its threshold covers beyond the better ones; White takes the rest.
    double covered = 0.0;
    for (auto it = allowed.rbegin(); it != allowed.rend(); ++it) {
        if (*it == Rarity::White) break;
        // High drop-chance levels push thresholds past 1: at level 200 Green's is 1.25. Unclamped,
        // the shares would add up to more than 1.
        double threshold = std::clamp(double(Threshold(settings, *it)), 0.0, 1.0);
        // A threshold no higher than what is already covered earns nothing, since the better
        // rarity has caught those values first.
        double share = std::max(0.0, threshold - covered);
        odds[static_cast<size_t>(*it)] = share;
        covered += share;
    }
    odds[static_cast<size_t>(Rarity::White)] = std::max(0.0, 1.0 - covered);
    return odds;
}

// The level serves twice: it selects the allowed rarities and becomes the level of the item.
Item ItemGenerator::GenerateRandomItem(int level, const ItemProbabilitySettings& probabilitySettings,
                                       const IItemSkinCounts& icons) {
    CheckLevel("GenerateRandomItem", level);
    Rarity rarity = DetermineRarityBasedOnLevel(probabilitySettings, AllowedRarities(level));
    ItemType type = GetRandomItemType();
    return MakeItem(level, type, rarity, icons);
}

Item ItemGenerator::GenerateItemTypeWithRarity(int level, const IItemSkinCounts& icons, ItemType itemType,
                                               Rarity rarity) {
    CheckLevel("GenerateItemTypeWithRarity", level);
    return MakeItem(level, itemType, rarity, icons);
}

Item ItemGenerator::GenerateSpecificTypeItem(int level, const ItemProbabilitySettings& probabilitySettings,
                                             const IItemSkinCounts& icons, ItemType itemType) {
    CheckLevel("GenerateSpecificTypeItem", level);
    Rarity rarity = DetermineRarity(probabilitySettings);
    return MakeItem(level, itemType, rarity, icons);
}

Item ItemGenerator::GenerateItemRarityRandom(int level, Rarity rarity, const IItemSkinCounts& icons) {
    CheckLevel("GenerateItemRarityRandom", level);
    ItemType type = GetRandomItemType();
    return MakeItem(level, type, rarity, icons);
}

Item ItemGenerator::GenerateItemRarityClothingItem(int level, Rarity rarity, const IItemSkinCounts& icons) {
    CheckLevel("GenerateItemRarityClothingItem", level);
    // The pool size is an exclusive bound, so the index stays within the array.
    ItemType type = ClothingTypes[static_cast<size_t>(engine::Random::Range(0, int(ClothingTypes.size())))];
    return MakeItem(level, type, rarity, icons);
}

Item ItemGenerator::GenerateItemRarityWeaponItem(int level, Rarity rarity, const IItemSkinCounts& icons) {
    CheckLevel("GenerateItemRarityWeaponItem", level);
    ItemType type = WeaponTypes[static_cast<size_t>(engine::Random::Range(0, int(WeaponTypes.size())))];
    return MakeItem(level, type, rarity, icons);
}

// One value is compared with all thresholds; drawing anew for each rarity would change the odds. A
// rarity that is not allowed leaves its share to the next allowed one: at drop-chance level 0 a
// value of 0.05 gives Blue from a level 2 chest but Green from a level 1 chest.
Rarity ItemGenerator::DetermineRarityBasedOnLevel(const ItemProbabilitySettings& settings,
                                                  std::span<const Rarity> allowedRarities) {
    const float value = engine::Random::Value();
    // Best first; a value on a threshold takes the better rarity.
    for (auto it = allowedRarities.rbegin(); it != allowedRarities.rend(); ++it) {
        if (*it == Rarity::White) return Rarity::White;
        if (value <= Threshold(settings, *it)) return *it;
    }
    // Reached only when the list holds no White, for example when it is empty.
    return Rarity::White;
}

// The same walk over all five rarities. At drop-chance level 0 a value of 0.02 misses Gold's
// 0.0002 and falls under Purple's 0.025.
Rarity ItemGenerator::DetermineRarity(const ItemProbabilitySettings& settings) {
    const float value = engine::Random::Value();
    if (value <= settings.GoldChance()) return Rarity::Gold;
    if (value <= settings.PurpleChance()) return Rarity::Purple;
    if (value <= settings.BlueChance()) return Rarity::Blue;
    if (value <= settings.GreenChance()) return Rarity::Green;
    return Rarity::White;
}

ItemType ItemGenerator::GetRandomItemType() {
    // Relies on the item types being numbered from 0 without gaps up to ItemTypeCount - 1.
    return static_cast<ItemType>(engine::Random::Range(0, ItemTypeCount));
}

int ItemGenerator::GetRandomItemSkinByType(ItemType type, const IItemSkinCounts& icons) {
    const int count = icons.GetMaxSkinIdByType(type);
    // Entry 0 is never rolled, so a list needs two entries to leave anything to draw.
    if (count < 2) {
        engine::Log::Error(
            "ItemGenerator.GetRandomItemSkinByType: item type {0} has {1} skins, too few to roll one; using skin 1.",
            ToString(type), count);
        return 1;
    }
    // A list of 4 entries yields skin 1, 2 or 3. The fallback above returns without a draw, so it
    // also shifts the random sequence for the stats.
    return engine::Random::Range(1, count);
}

Item ItemGenerator::MakeItem(int level, ItemType type, Rarity rarity, const IItemSkinCounts& icons) {
    int skin = GetRandomItemSkinByType(type, icons);
    // The constructor rolls the stats, so the skin has to be drawn before it and the attributes
    // after it to keep the draw order.
    Item item(type, rarity, level, skin);
    item.AdditionalAttributes = AdditionalAttributesGenerator::GenerateAdditionalAttributes(rarity);
    return item;
}

// Only warns; the caller goes on and builds the item with the level as given.
void ItemGenerator::CheckLevel(const char* method, int level) {
    // A level below 1 would read as an empty inventory cell once equipped.
    if (level < 1) engine::Log::Warning("ItemGenerator.{0}: level {1} is below 1.", method, level);
}

Item ItemGenerator::GenerateChestItem(int chestLevel, const ItemProbabilitySettings& probabilitySettings,
                                      const IItemSkinCounts& icons, const Inventory& inventory) {
    ItemType emptyCloth = ItemType::Head;
    // The White item for an empty cell skips the rarity roll, so probabilitySettings has no effect
    // on it, and White brings no additional attributes.
    if (inventory.FindLevelZeroItemTypeInClothInventory(emptyCloth))
        return GenerateItemTypeWithRarity(chestLevel, icons, emptyCloth, Rarity::White);
    return GenerateRandomItem(chestLevel, probabilitySettings, icons);
}
