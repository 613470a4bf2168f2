#include "Item/ItemProbabilitySettings.h"

#include "engine/core/Log.h"

ItemProbabilitySettings::ItemProbabilitySettings(int level) {
    if (level < 0) {
        engine::Log::Warning("ItemProbabilitySettings: drop-chance level {0} is below 0, using 0.", level);
        level = 0;
    }
    _level = level;
    // The level becomes a float first and each product is rounded before the addition.
    const float l = static_cast<float>(level);
    const float goldStep = l * 0.0001f;
    const float purpleStep = l * 0.0025f;
    const float blueStep = l * 0.005f;
    const float greenStep = l * 0.005f;
    _goldChance = 0.0001f + goldStep;
    _purpleChance = 0.025f + purpleStep;
    _blueChance = blueStep + 0.1f;
    _greenChance = greenStep + 0.25f;
}
