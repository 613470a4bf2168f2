/*
 * Each value is a bit position in the saved progress mask, so renumbering the steps would misread
 * existing saves.
 */
#pragma once

enum class TrainingType {
    BattleTraining = 0,
    ChestTraining = 1,
    DropChanceTraining = 2,
    DropChanceFreeUpgradeTraining = 3,
    ReleaseToShotTraining = 4,
};

const char* ToString(TrainingType type);
