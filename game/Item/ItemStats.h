#pragma once
#include <string>

// The four rolled stats of an item with the combat power and price that follow from them.
// The inventory keeps its totals in the same record.
class ItemStats {
public:
    static constexpr float AttackWeight = 0.8f;
    static constexpr float DefenseWeight = 0.4f;
    static constexpr float HealthWeight = 0.4f;
    static constexpr float SpeedWeight = 0.4f;

    int Attack = 0;
    int Defense = 0;
    int Health = 0;
    int Speed = 0;
    float TotalCombatPower = 0.0f;
    int Price = 0;

    ItemStats() = default;
    // Sets TotalCombatPower from the four stats with the standard weights.
    ItemStats(int attack, int defense, int health, int speed, int price);

    // Single precision, each product rounded before it is added, summed in this order:
    // defence, attack, health, speed.
    float CalculateCombatPower(float attackWeight, float defenseWeight, float healthWeight,
                               float speedWeight) const;

    std::string AttackString() const;
    std::string DefenseString() const;
    std::string HealthString() const;
    std::string SpeedString() const;

    bool operator==(const ItemStats&) const = default;
};
