/*
 * Rolls the extra attributes of an item in two steps: the rarity fixes or draws a count, then that
 * many different kinds are drawn, each with its own value. A kind that is not drawn keeps its
 * default of 0.
 */
#include "Item/AdditionalAttributesGenerator.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {
constexpr int KindCount = 2;  // critical chance, life steal
}

AdditionalAttributes AdditionalAttributesGenerator::GenerateAdditionalAttributes(Rarity rarity) {
    return GenerateAttributes(DetermineNumberOfAttributes(rarity));
}

int AdditionalAttributesGenerator::DetermineNumberOfAttributes(Rarity rarity) {
    switch (rarity) {
        case Rarity::White:
        case Rarity::Green: return 0;
        // The integer Range leaves out its upper bound, so Blue gets 0 or 1 attributes and Purple
        // 1 or 2.
        case Rarity::Blue: return engine::Random::Range(0, 2);
        case Rarity::Purple: return engine::Random::Range(1, 3);
        case Rarity::Gold: return 2;
    }
    engine::Log::Error("AdditionalAttributesGenerator.DetermineNumberOfAttributes.rarity {0} - "
                       "ArgumentOutOfRangeException",
                       ToString(rarity));
    throw engine::ArgumentOutOfRange("rarity");
}

AdditionalAttributes AdditionalAttributesGenerator::GenerateAttributes(int numAttributes) {
    AdditionalAttributes attributes;
    // The loop below needs this cap: asked for more different kinds than exist, it would redraw
    // forever.
    const int count = std::clamp(numAttributes, 0, KindCount);
    bool chosen[KindCount] = {false, false};
    for (int picked = 0; picked < count;) {
        int kind = engine::Random::Range(0, KindCount);
        // A repeated kind leaves picked unchanged, so it does not use up one of the attributes.
        if (chosen[kind]) continue;  // drawn again, nothing else in between
        chosen[kind] = true;
        ++picked;
        if (kind == 0)
            attributes.CritChance = engine::Random::Range(MinCritChance, MaxCritChance);
        else
            attributes.Vampirism = engine::Random::Range(MinVampirism, MaxVampirism);
    }
    return attributes;
}
