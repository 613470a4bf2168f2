#pragma once
// What the run's pickups are worth at the end of a battle.
class CollectibleCalculator {
public:
    CollectibleCalculator() = delete;
    static constexpr int baseMoneyValue = 5;
    // count x 5 x the enemy level, in integers (saturating).
    static int CalculateMoney(int count);
};
