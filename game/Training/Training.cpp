/*
 * Holds the finished tutorial steps as a bit mask in memory, which Init fills from the save store
 * and CompleteTraining writes back after each step. IsTrainingComplete looks at the memory copy
 * alone, so Init has to run before its answers reflect the save.
 */
#include "Training/Training.h"

#include "CorvaltAnalytics/AnalyticsManager.h"
#include "SaveManager.h"
#include "engine/core/Log.h"

const char* ToString(TrainingType type) {
    switch (type) {
        case TrainingType::BattleTraining: return "BattleTraining";
        case TrainingType::ChestTraining: return "ChestTraining";
        case TrainingType::DropChanceTraining: return "DropChanceTraining";
        case TrainingType::DropChanceFreeUpgradeTraining: return "DropChanceFreeUpgradeTraining";
        case TrainingType::ReleaseToShotTraining: return "ReleaseToShotTraining";
    }
    // Reached for a value outside the enum, for example one cast from a number.
    return "Unknown";
}

void Training::Init() {
    if (auto* save = SaveManager::instance.Get()) {
        save->Training(false, _trainingProgress);
    } else {
        engine::Log::Error("Training.Init: the save store is not ready; every step counts as open.");
        _trainingProgress = 0;
    }
}

bool Training::IsTrainingComplete(TrainingType type) const {
    // With a mask of 5 (binary 101), ChestTraining shifts by 1 and gives 0, open;
    // DropChanceTraining shifts by 2 and gives 1, finished.
    return (uint32_t(_trainingProgress) >> Bit(type)) & 1u;
}

void Training::CompleteTraining(TrainingType type) {
    _trainingProgress = int(uint32_t(_trainingProgress) | (1u << Bit(type)));
    CustomEventTutorial(type);
    // Without a store the bit is set in memory but not saved by this call.
    if (auto* save = SaveManager::instance.Get()) save->Training(true, _trainingProgress);
}

void Training::CustomEventTutorial(TrainingType type) {
    CorvaltAnalytics::AnalyticsManager::CustomEvent("tutorial", {{"step_name", std::string(ToString(type))}}, true);
}
