#pragma once

// The worth of the money pickups collected in a battle: more at higher enemy levels.
class CollectibleCalculator {
public:
    CollectibleCalculator() = delete;
    static constexpr int baseMoneyValue = 5;
    // count x 5 x the run's enemy level, saturating instead of wrapping.
    static int CalculateMoney(int count);
};
