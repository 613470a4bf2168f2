#pragma once
// The six daily quests: the list, its reset countdown on the one-second tick, the lobby quest
// button with its badge, and the popup. Battle and chest code report progress through
// `instance`, null-checked.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Quests/Quest.h"
#include "Quests/QuestData.h"
#include "Quests/QuestType.h"
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/TimeSpan.h"
#include "UI/RedNotify.h"
#include "engine/ui/Button.h"

class Bank;
class UIFactory;

class QuestManager : public engine::Component {
public:
    static inline engine::Handle<QuestManager> instance;
    // Sees every progress report before it is applied; tests observe the senders through it.
    static inline std::function<void(QuestType, int)> progressObserver;

    void Construct(Bank* bank, UIFactory* uiFactory) {
        _bank = bank;
        _uiFactory = uiFactory;
    }
    void InjectDependencies(engine::Injector& injector) override;

    // Scene data: the templates in kind order, the lobby button and its badge.
    void SetQuestDatas(std::vector<QuestData> datas) { _questDatas = std::move(datas); }
    engine::Handle<engine::ui::Button> questButton;
    engine::Handle<RedNotify> _redNotify;

    engine::Event<> onTimerUpdate;
    engine::Event<> onTimerFinished;

    int CompletedQuestCount() const { return _completedQuestCount; }
    int DailyQuestLimit() const { return _dailyQuestLimit; }

    void Init();
    void IncrementQuestProgress(QuestType questType, int amount);
    void SaveData();
    // The time to the reset as the popup shows it.
    std::string UpdateTime() const;
    // Recounts the completed quests and shows the claimable ones on the badge.
    void CanClaimRewards();
    // Completed first, then by progress fraction from high to low; ties keep their order.
    void SortQuests();

    const std::vector<std::shared_ptr<Quest>>& Quests() const { return quests; }
    const engine::DateTime& ResetMoment() const { return _dateTime; }
    Bank* GetBank() const { return _bank; }
    // The quest button's press.
    void OnClickQuestButton();

    // The one-second tick's callback.
    void ProcessTimerTick();

    void OnDestroy() override;

private:
    void LoadData();
    void ResetDailyQuests();
    void AddRandomQuests(int count);
    std::shared_ptr<Quest> CreateQuest(QuestData& data);
    // A reset moment further ahead than one full wait (the clock was set back) comes back to it.
    void ClampResetMoment();
    void Unsubscribe();

    std::vector<QuestData> _questDatas;
    std::vector<std::shared_ptr<Quest>> quests;
    int _dailyQuestLimit = 6;
    double _questResetTime = 86400.0;
    int _completedQuestCount = 0;
    engine::DateTime _dateTime;
    engine::TimeSpan _remainingTime;
    Bank* _bank = nullptr;
    UIFactory* _uiFactory = nullptr;
    engine::EventToken _buttonToken;
    bool _initialised = false;
};
