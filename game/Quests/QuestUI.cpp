/*
 * Fills one row from a shared quest and pays its reward when the claim button is pressed. The row
 * works on the shared Quest object itself, so setting the reward to 0 marks it as claimed for
 * every holder, and the save that follows makes it last.
 */
#include "Quests/QuestUI.h"

#include <algorithm>

#include "Audio/AudioManager.h"
#include "Bank.h"
#include "Quests/QuestManager.h"
#include "engine/ui/Image.h"

void QuestUI::SetWidgets(const Widgets& w) {
    _questName = w.questName;
    _progressAmount = w.progressAmount;
    _reward = w.reward;
    _slider = w.slider;
    _hideFrame = w.hideFrame;
    claimButton = w.claimButton;
}

void QuestUI::Init(std::shared_ptr<Quest> quest, Bank* bank) {
    _quest = std::move(quest);
    _bank = bank;
    if (!_quest) return;
    const Quest& q = *_quest;
    engine::ui::Button* claim = claimButton.Get();
    // Only a completed quest gets the listener, and the token keeps a repeated Init from adding it
    // twice.
    if (claim && q.isCompleted && !_claimToken) _claimToken = claim->onClick.AddListener(this, &QuestUI::OnClickClaim);
    if (auto* t = _questName.Get()) t->SetText(q.questName);
    // Progress can exceed the target, so the bar is clamped: 14 of 10 fills it to 1.0 while the
    // text shows 14/10.
    if (auto* s = _slider.Get(); s && q.targetAmount > 0)
        s->SetValueWithoutNotify(float(std::clamp(q.currentAmount, 0, q.targetAmount)) / float(q.targetAmount));
    if (auto* t = _progressAmount.Get()) t->SetText(std::to_string(q.currentAmount) + "/" + std::to_string(q.targetAmount));
    if (auto* t = _reward.Get()) t->SetText(std::to_string(q.rewardAmount));
    if (claim) {
        claim->SetInteractable(q.CanClaim());
        // Grey until the quest is done, so only a reward that can be taken looks like a button.
        if (auto* image = claim->gameObject().GetComponent<engine::ui::Image>(); image && !q.CanClaim())
            image->color = engine::Color(0.36f, 0.4f, 0.48f, 1.0f);
    }
    // Completed with no reward left is the claimed state.
    if (auto* frame = _hideFrame.Get()) frame->SetActive(q.isCompleted && q.rewardAmount <= 0);
}

void QuestUI::OnClickClaim() {
    // A second press in the same frame finds the reward already taken.
    if (!_quest || !_quest->CanClaim()) return;
    if (Bank* bank = _bank.Get()) bank->AddCurrency(CurrencyType::Diamonds, _quest->rewardAmount);
    // Cleared after the payment, which reads the amount, and before the save; otherwise a reload
    // would offer the reward again.
    _quest->rewardAmount = 0;
    if (auto* claim = claimButton.Get()) claim->SetInteractable(false);
    if (auto* frame = _hideFrame.Get()) frame->SetActive(true);
    if (QuestManager* manager = QuestManager::instance.Get()) manager->SaveData();
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(Sound::ButtonClick, false);
}

void QuestUI::OnDestroy() {
    if (auto* claim = claimButton.Get(); claim && _claimToken) claim->onClick.RemoveListener(_claimToken);
    _claimToken = {};
}
