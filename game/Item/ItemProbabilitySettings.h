#pragma once

// The four cumulative rarity thresholds of one drop-chance level. A new object is built whenever
// the level changes; a value from [0, 1] at or below a threshold earns that rarity.
class ItemProbabilitySettings {
public:
    explicit ItemProbabilitySettings(int level = 0);

    int Level() const { return _level; }
    float GoldChance() const { return _goldChance; }
    float PurpleChance() const { return _purpleChance; }
    float BlueChance() const { return _blueChance; }
    float GreenChance() const { return _greenChance; }

private:
    int _level = 0;
    float _goldChance = 0.0f;
    float _purpleChance = 0.0f;
    float _blueChance = 0.0f;
    float _greenChance = 0.0f;
};
