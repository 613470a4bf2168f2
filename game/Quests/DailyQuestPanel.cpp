/*
 * Builds the quest rows from the manager and keeps the countdown text current through its timer
 * events. SetWidgets must come before Init, which needs the parent and the row template to make
 * rows. The close button and the end of the timer both finish in DestroyPopup, which unsubscribes,
 * tells its listeners and then destroys the object.
 */
#include "Quests/DailyQuestPanel.h"

#include "Audio/AudioManager.h"
#include "Quests/QuestManager.h"
#include "Quests/QuestUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

void DailyQuestPanel::SetWidgets(const Widgets& w) {
    _contentParent = w.contentParent ? &w.contentParent->gameObject() : nullptr;
    _questProgressPrefab = w.questProgressPrefab;
    _dailyTimer = w.dailyTimer;
    _availableQuestsTMP = w.availableQuestsTMP;
    closeButton = w.closeButton;
}

void DailyQuestPanel::Init(QuestManager* questManager, Bank* bank) {
    _questManager = questManager;
    if (!questManager) return;
    // Sorted before the rows are made, because they are added in the manager's order and are not
    // rearranged here.
    questManager->SortQuests();
    engine::GameObject* parent = _contentParent.Get();
    engine::Transform* content = parent ? &parent->transform() : nullptr;
    for (const auto& quest : questManager->Quests()) {
        engine::GameObject* row = content ? GetScene().Instantiate(_questProgressPrefab, content) : nullptr;
        QuestUI* ui = row ? row->GetComponent<QuestUI>() : nullptr;
        if (!ui) {
            engine::Log::Error("DailyQuestPanel.Init: the row template \"{0}\" cannot be made.", _questProgressPrefab);
            // Every row uses the same template and parent, so one failure ends the loop instead of
            // logging the same error for each quest. The texts and listeners below are still set
            // up.
            break;
        }
        row->SetName(ToString(quest->questType));  // automation and logs find a row by its kind
        ui->Init(quest, bank);
        _questUI.emplace_back(ui);
    }
    if (auto* t = _availableQuestsTMP.Get())
        t->SetText("COMPLETED: " + std::to_string(questManager->CompletedQuestCount()) + "/" +
                   std::to_string(questManager->DailyQuestLimit()));
    // Fills the countdown now, so it does not stay blank until the next timer event.
    OnTimerUpdate();
    if (!_listening) {
        questManager->onTimerUpdate.AddListener(this, &DailyQuestPanel::OnTimerUpdate);
        questManager->onTimerFinished.AddListener(this, &DailyQuestPanel::DestroyPopup);
        if (auto* b = closeButton.Get()) b->onClick.AddListener(this, &DailyQuestPanel::OnCloseClicked);
        _listening = true;
    }
}

void DailyQuestPanel::OnTimerUpdate() {
    QuestManager* manager = _questManager.Get();
    if (auto* t = _dailyTimer.Get(); t && manager) t->SetText(manager->UpdateTime());
}

void DailyQuestPanel::OnCloseClicked() {
    // Runs only for a press of the close button; when the timer finishes, DestroyPopup is called
    // directly.
    if (QuestManager* manager = _questManager.Get()) manager->CanClaimRewards();
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(Sound::ButtonClick, false);
    DestroyPopup();
}

void DailyQuestPanel::DestroyPopup() {
    if (IsDestroyed()) return;  // a second close in the same frame
    if (_listening) {
        // The manager can be gone before the popup, so its listeners are removed only while the
        // handle resolves.
        if (QuestManager* manager = _questManager.Get()) {
            manager->onTimerUpdate.RemoveListener(this, &DailyQuestPanel::OnTimerUpdate);
            manager->onTimerFinished.RemoveListener(this, &DailyQuestPanel::DestroyPopup);
        }
        if (auto* b = closeButton.Get()) b->onClick.RemoveListener(this, &DailyQuestPanel::OnCloseClicked);
        _listening = false;
    }
    // Raised before the object is destroyed, so listeners can still use the panel.
    if (_onClose.ListenerCount() > 0) _onClose.Invoke();
    GetScene().Destroy(&gameObject());
}
