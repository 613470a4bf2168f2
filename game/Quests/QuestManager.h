#pragma once
#include "Quests/QuestType.h"
#include "engine/core/Component.h"

#include <functional>

class QuestManager : public engine::Component {
public:
    static inline engine::Handle<QuestManager> instance;
    // Sees every progress report; tests observe the senders through it.
    static inline std::function<void(QuestType, int)> progressObserver;

    void Init() { instance = engine::Handle<QuestManager>(this); }
    // Daily quest progress; the quests themselves are not tracked yet.
    void IncrementQuestProgress(QuestType questType, int amount) {
        if (progressObserver) progressObserver(questType, amount);
    }
};
