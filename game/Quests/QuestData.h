#pragma once
// One quest template, authored in data/quests.json (one per kind, in kind order). `difficulty`
// is the last roll, kept for the running game only.
#include <filesystem>
#include <string>
#include <vector>

#include "Quests/QuestType.h"

struct QuestData {
    std::string name;
    QuestType type = QuestType::KillEnemies;
    int targetAmount = 1;
    int baseReward = 5;
    int minDifficulty = 1;
    int maxDifficulty = 3;
    int difficulty = 0;
    // False when the template failed its check at load: its kind is never drawn.
    bool usable = true;

    // Uniform in [min, max]; the two dungeon kinds always take max without a draw.
    int RandomDifficulty();
    // target x difficulty (x 1 for the two dungeon kinds), rolling first while difficulty is 0.
    int GetTargetAmount();
    int GetRewardAmount() const;

    // Whether the template can be drawn as kind `index`; the reason goes into `why`.
    bool Check(int index, std::string& why) const;

    // Twelve templates in kind order. A missing, unreadable or failing entry is logged and kept
    // as unusable; a wrong-typed optional member takes its default.
    static std::vector<QuestData> LoadFile(const std::filesystem::path& path);
    static std::vector<QuestData> FromJsonText(const std::string& text, const std::string& source);
};

// The two kinds whose difficulty is fixed at the maximum.
bool IsDungeonQuest(QuestType type);
