#pragma once
#include "Item/AdditionalAttributes.h"
#include "Item/Rarity.h"

// Picks how many extra attributes an item of a rarity gets, then which ones and their values.
class AdditionalAttributesGenerator {
public:
    AdditionalAttributesGenerator() = delete;

    static constexpr float MinCritChance = 0.1f;
    static constexpr float MaxCritChance = 5.0f;
    static constexpr float MinVampirism = 0.01f;
    static constexpr float MaxVampirism = 2.0f;

    // A rarity outside the five is logged and raised as engine::ArgumentOutOfRange.
    static AdditionalAttributes GenerateAdditionalAttributes(Rarity rarity);

private:
    static int DetermineNumberOfAttributes(Rarity rarity);
    static AdditionalAttributes GenerateAttributes(int numAttributes);
};
