/*
 * Keeps tuning constants beside four mutable statics that the whole process shares, so a value
 * written by one owner stays in place for every later reader until it is written again.
 */
#pragma once
// Shared tuning constants and the run-wide values a few owners change.
#include <glm/vec3.hpp>

#include <string>

class SharedData {
public:
    // ResetForTests repeats these four initial values by hand, so a default changed here has to be
    // changed there as well.
    static inline bool Vibrate = true;
    static inline int ClaimAdMultiplier = 2;
    static inline int EnemyLevel = 1;
    static inline int BossIndex = 0;

    static constexpr float NoThanksShowTime = 3.0f;
    static inline const std::string LvTag = "Lv. ";
    static inline const std::string LevelTag = "LEVEL ";
    static constexpr float StepUpdateInterface = 0.033f;
    static constexpr float StepUpdateInterfaceMoreSmooth = 0.016f;
    static constexpr float LongPressDuration = 0.33f;
    static inline const glm::vec3 CenterOffset{0.0f, 1.0f, 0.0f};
    // A mask is a single bit, 1 << layer: 1 << 15 is 32768. Masks can therefore be joined with a
    // bitwise or.
    static constexpr int IDamageablePlayerLayerMask = 32768;  // layer 15
    static constexpr int IDamageableEnemyLayerMask = 65536;   // layer 16
    static constexpr int ObstacleLayerMask = 4096;            // layer 12
    static constexpr int EnemyLayerMask = 1024;               // layer 10
    static constexpr float ChaseMinAttackRadius = 1.0f;
    static constexpr float FieldOfViewAngle = 150.0f;
    static constexpr float AimFieldOfViewAngle = 30.0f;
    static constexpr float ModificatorRangeBullets = 2.0f;
    static constexpr float ChanceDropMoney = 25.0f;

    static constexpr int MinEnemyLevel = 1;
    static constexpr int MaxEnemyLevel = 250;

    // Adds to the enemy level, kept within 1..250.
    static void IncrementEnemyLevel(int value);

    static void ResetForTests();
};
