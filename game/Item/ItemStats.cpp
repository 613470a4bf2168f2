/*
 * Holds an item's stats as plain fields and works out its combat power as a weighted sum of four
 * of them, leaving the price out.
 */
#include "Item/ItemStats.h"

ItemStats::ItemStats(int attack, int defense, int health, int speed, int price)
    : Attack(attack), Defense(defense), Health(health), Speed(speed), Price(price) {
    // The sum reads the stat fields, so it has to follow the initialiser list. Attack 10, defence
    // 5, health 20 and speed 5 give 2 + 8 + 8 + 2, about 20. Changing a stat field later does not
    // refresh it.
    TotalCombatPower = CalculateCombatPower(AttackWeight, DefenseWeight, HealthWeight, SpeedWeight);
}

float ItemStats::CalculateCombatPower(float attackWeight, float defenseWeight, float healthWeight,
                                      float speedWeight) const {
    // Kept as separate statements so the order of the float operations stays visible.
    float power = static_cast<float>(Defense) * defenseWeight;
    power = power + static_cast<float>(Attack) * attackWeight;
    power = power + static_cast<float>(Health) * healthWeight;
    power = power + static_cast<float>(Speed) * speedWeight;
    return power;
}

std::string ItemStats::AttackString() const { return std::to_string(Attack); }
std::string ItemStats::DefenseString() const { return std::to_string(Defense); }
std::string ItemStats::HealthString() const { return std::to_string(Health); }
std::string ItemStats::SpeedString() const { return std::to_string(Speed); }
