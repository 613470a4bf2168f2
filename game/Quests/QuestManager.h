#pragma once
#include "Quests/QuestType.h"
#include "engine/core/Component.h"

class QuestManager : public engine::Component {
public:
    static inline engine::Handle<QuestManager> instance;
    void Init() { instance = engine::Handle<QuestManager>(this); }
    // Records nothing until the daily quests are built.
    void IncrementQuestProgress(QuestType, int) {}
};
