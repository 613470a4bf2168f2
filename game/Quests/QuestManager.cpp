/*
 * Keeps the current set of quests, applies progress to it and replaces it when the reset moment
 * passes. Init loads the saved set, or draws a new one if the save is unreadable or out of time;
 * each tick then measures the time left against the device clock and redraws at zero. Changes to
 * the list or the reset moment go out through SaveData, which writes both together. The templates
 * have to be set before Init, because loading may already draw from them.
 */
#include "Quests/QuestManager.h"

#include <algorithm>
#include <climits>

#include "Audio/AudioManager.h"
#include "GlobalTimerTick.h"
#include "Quests/DailyQuestPanel.h"
#include "SaveManager.h"
#include "UI/RedNotify.h"
#include "UI/UIFactory.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"

void QuestManager::InjectDependencies(engine::Injector& injector) { injector.Call(this, &QuestManager::Construct); }

void QuestManager::Init() {
    instance = engine::Handle<QuestManager>(this);
    if (RedNotify* badge = _redNotify.Get()) badge->Hide();
    LoadData();
    // The token guards against a second Init adding the listener again, which would open two
    // popups per press.
    if (engine::ui::Button* b = questButton.Get(); b && !_buttonToken)
        _buttonToken = b->onClick.AddListener(this, &QuestManager::OnClickQuestButton);
    _initialised = true;
}

void QuestManager::LoadData() {
    std::vector<Quest> saved;
    for (const auto& q : quests) saved.push_back(*q);
    bool readable = true;
    // Without a save manager the reset moment is now, so no time is left further down and a new
    // set is drawn.
    if (SaveManager* save = SaveManager::instance.Get()) readable = save->Quests(false, saved, _dateTime);
    else _dateTime = engine::DeviceClock::Now();

    quests.clear();
    bool seen[QuestTypeCount] = {};
    for (Quest& q : saved) {
        int t = int(q.questType);
        if (t < 0 || t >= QuestTypeCount) {
            engine::Log::Warning("QuestManager.LoadData: a saved quest has the unknown type {0}; it is dropped.", t);
            continue;
        }
        // A kind may appear once only, since a report advances every open quest of its kind. The
        // first saved one wins.
        if (seen[t]) {
            engine::Log::Warning("QuestManager.LoadData: a second saved quest of type {0}; it is dropped.", ToString(q.questType));
            continue;
        }
        // A target of 0 would count as reached on the first report, whatever its amount.
        if (q.targetAmount <= 0) {
            engine::Log::Warning("QuestManager.LoadData: the saved quest {0} has the target {1}; it is dropped.", ToString(q.questType),
                                 q.targetAmount);
            continue;
        }
        seen[t] = true;
        q.currentAmount = std::max(q.currentAmount, 0);
        // A reward of 0 stands for "nothing left to claim", so a negative one is folded into that
        // state.
        q.rewardAmount = std::max(q.rewardAmount, 0);
        quests.push_back(std::make_shared<Quest>(std::move(q)));
    }

    if (!readable) {
        engine::Log::Warning("QuestManager.LoadData: the saved quests cannot be read; a new set is drawn.");
        // Clears whatever was kept above before drawing, so an unreadable save never mixes with
        // the new set.
        ResetDailyQuests();
    } else {
        // Has to come before the time left is computed, or the countdown would start from a moment
        // that is too far ahead.
        ClampResetMoment();
        _remainingTime = engine::TimeSpan::Between(engine::DeviceClock::Now(), _dateTime);
        // The reset registers the tick itself, so only a set that is still running registers it
        // here.
        if (_remainingTime.TotalSeconds() <= 0.0) ResetDailyQuests();
        else if (GlobalTimerTick* tick = GlobalTimerTick::Instance.Get()) tick->RegisterTimer(this, &QuestManager::ProcessTimerTick);
    }
    CanClaimRewards();
}

void QuestManager::ClampResetMoment() {
    engine::DateTime now = engine::DeviceClock::Now();
    // With a wait of 86400 seconds, a moment 100000 seconds ahead is pulled back to 86400; one
    // 5000 seconds ahead stays. The result is saved so that a restart does not load the old
    // moment.
    if (_dateTime.SecondsSince(now) > _questResetTime) {
        _dateTime = now.AddSeconds(_questResetTime);
        SaveData();
    }
}

void QuestManager::ResetDailyQuests() {
    quests.clear();
    AddRandomQuests(_dailyQuestLimit);
    // The new list and the new moment are both in place before SaveData, so the save never pairs
    // new quests with an expired moment.
    _dateTime = engine::DeviceClock::Now().AddSeconds(_questResetTime);
    _remainingTime = engine::TimeSpan::FromSeconds(_questResetTime);
    if (GlobalTimerTick* tick = GlobalTimerTick::Instance.Get()) tick->RegisterTimer(this, &QuestManager::ProcessTimerTick);
    SaveData();
}

void QuestManager::AddRandomQuests(int count) {
    // Draws without replacement from the indices of usable templates. With four usable templates
    // and a count of six, the result is four quests of different kinds.
    std::vector<int> pool;
    for (int i = 0; i < QuestTypeCount && i < int(_questDatas.size()); ++i)
        if (_questDatas[size_t(i)].usable) pool.push_back(i);
    std::vector<int> chosen;
    for (int n = 0; n < count && !pool.empty(); ++n) {
        int index = engine::Random::Range(0, int(pool.size()));
        chosen.push_back(pool[size_t(index)]);
        pool.erase(pool.begin() + index);
    }
    for (int kind : chosen) quests.push_back(CreateQuest(_questDatas[size_t(kind)]));
}

std::shared_ptr<Quest> QuestManager::CreateQuest(QuestData& data) {
    auto q = std::make_shared<Quest>();
    q->questName = data.name;
    q->questType = data.type;
    // The order matters: this roll sets the difficulty that the next two calls read. Target 10,
    // base reward 5 and a roll of 2 give a target of 20 and a reward of 10. Rolling here, not
    // relying on GetTargetAmount, also replaces the roll left from an earlier day.
    q->difficultyLevel = data.RandomDifficulty();
    q->targetAmount = data.GetTargetAmount();
    q->currentAmount = 0;
    q->isCompleted = false;
    q->rewardAmount = data.GetRewardAmount();
    return q;
}

void QuestManager::IncrementQuestProgress(QuestType questType, int amount) {
    if (progressObserver) progressObserver(questType, amount);
    for (size_t i = 0; i < quests.size(); ++i) {
        Quest& q = *quests[i];
        if (q.questType != questType || q.isCompleted) continue;
        // Summed in 64 bits so that a huge report stops at INT_MAX, and a negative one cannot take
        // progress below 0.
        int64_t sum = int64_t(q.currentAmount) + int64_t(amount);
        q.currentAmount = int(std::clamp<int64_t>(sum, 0, INT_MAX));
        if (q.currentAmount >= q.targetAmount) {
            // From here on reports skip the quest, so its progress freezes, overshoot included: 9
            // of 10 plus 5 stays at 14.
            q.isCompleted = true;
            engine::Log::Info("Quest completed: {0}", q.questName);
            CanClaimRewards();
        }
        SaveData();
    }
}

void QuestManager::SaveData() {
    SaveManager* save = SaveManager::instance.Get();
    if (!save) return;
    std::vector<Quest> records;
    records.reserve(quests.size());
    for (const auto& q : quests) records.push_back(*q);
    save->Quests(true, records, _dateTime);
}

void QuestManager::CanClaimRewards() {
    int completed = 0;
    int claimable = 0;
    for (const auto& q : quests) {
        // A claimed quest still counts as completed but not as claimable: three completed with one
        // claimed give a count of 3 and a badge of 2.
        if (q->isCompleted) ++completed;
        if (q->CanClaim()) ++claimable;
    }
    _completedQuestCount = completed;
    RedNotify* badge = _redNotify.Get();
    if (!badge) return;
    if (claimable > 0) badge->Show(claimable);
    else badge->Hide();
}

void QuestManager::SortQuests() {
    std::vector<std::shared_ptr<Quest>> sorted = quests;
    // Targets are at least 1 (checked at load and creation), so the fraction is always finite.
    auto fraction = [](const Quest& q) { return q.targetAmount > 0 ? double(q.currentAmount) / double(q.targetAmount) : 0.0; };
    std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) {
        if (a->isCompleted != b->isCompleted) return a->isCompleted;
        // Progress is not capped at the target, so among completed quests 14 of 10 comes before 10
        // of 10.
        return fraction(*a) > fraction(*b);
    });
    quests = std::move(sorted);
}

std::string QuestManager::UpdateTime() const { return _remainingTime.Countdown(); }

void QuestManager::ProcessTimerTick() {
    ClampResetMoment();
    _remainingTime = engine::TimeSpan::Between(engine::DeviceClock::Now(), _dateTime);
    // Listeners run before the reset, so at the end they still see the old quests and a time of
    // zero or less.
    onTimerUpdate.Invoke();
    if (_remainingTime.TotalSeconds() <= 0.0) {
        // Unregistering has to come first, because the reset registers the same callback again for
        // the next wait.
        if (GlobalTimerTick* tick = GlobalTimerTick::Instance.Get()) tick->UnregisterTimer(this, &QuestManager::ProcessTimerTick);
        ResetDailyQuests();
        CanClaimRewards();
        // Fired last, so listeners find the new quests, the saved state and the updated badge.
        onTimerFinished.Invoke();
    }
}

void QuestManager::OnClickQuestButton() {
    // Quests with nothing left to pay leave the list before the popup is built. Going from the
    // back keeps the indices still to be visited valid after an erase.
    for (size_t i = quests.size(); i-- > 0;)
        if (quests[i]->rewardAmount <= 0) quests.erase(quests.begin() + long(i));
    if (_uiFactory) {
        // The callback may run after this manager is destroyed, so it holds a handle and checks
        // it, not a raw `this`.
        engine::Handle<QuestManager> self(this);
        _uiFactory->CreatePopup(PopupsName::DailyQuest, [self](IPopup* popup) {
            QuestManager* manager = self.Get();
            auto* panel = dynamic_cast<DailyQuestPanel*>(popup);
            if (manager && panel) panel->Init(manager, manager->_bank);
        });
    } else {
        engine::Log::Error("QuestManager.OnClickQuestButton: no popup factory is set.");
    }
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(Sound::ButtonClick, false);
}

void QuestManager::Unsubscribe() {
    if (GlobalTimerTick* tick = GlobalTimerTick::Instance.Get()) tick->UnregisterTimer(this, &QuestManager::ProcessTimerTick);
    if (engine::ui::Button* b = questButton.Get(); b && _buttonToken) b->onClick.RemoveListener(_buttonToken);
    _buttonToken = {};
}

void QuestManager::OnDestroy() {
    Unsubscribe();
    // Another manager may have taken over `instance` already; only this manager's own entry is
    // cleared.
    if (instance.Get() == this || !instance) instance.Reset();
}
