#pragma once
// One daily quest as the save keeps it: the seven members in this order, the kind as a number.
#include <optional>
#include <string>

#include "Quests/QuestType.h"
#include "engine/save/SaveValue.h"

struct Quest {
    std::string questName;
    QuestType questType = QuestType::KillEnemies;
    int difficultyLevel = 0;
    int targetAmount = 0;
    int currentAmount = 0;
    int rewardAmount = 0;
    bool isCompleted = false;

    bool CanClaim() const { return isCompleted && rewardAmount > 0; }

    engine::save::Record ToRecord() const;
    // nullopt when a member is missing or has the wrong type. The values are not checked here.
    static std::optional<Quest> FromRecord(const engine::save::Record& record);
};
