/*
 * Runs one free reward with a waiting time between claims. The stored moment of the next reward
 * decides between two looks: ResetDaily offers the reward, ShowWaiting hides it. A claim pays the
 * bank, moves that moment ahead, stores it and returns to waiting. SetUp has to come before Init,
 * which needs the save key and the refused flag.
 */
#include "Lobby/ShopFreeSection.h"

#include "Audio/AudioManager.h"
#include "Bank.h"
#include "SaveManager.h"
#include "engine/core/DeviceClock.h"

void ShopFreeSection::SetUp(const Widgets& w, std::string rewardKey, CurrencyType currencyType, int countReward, bool refused) {
    _freeObject = w.freeObject;
    _premiumObject = w.premiumObject;
    _redNotify = w.redNotify;
    _freeButton = w.freeButton;
    _rewardKey = std::move(rewardKey);
    _currencyType = currencyType;
    _countReward = countReward;
    _refused = refused;
}

void ShopFreeSection::Init(Bank* bank) {
    _bank = bank;
    if (_refused) {
        ShowWaiting();
    } else {
        // The default for when nothing is loaded: without a save manager the moment stays at now
        // and the reward can be claimed at once.
        _nextRewardTime = engine::DeviceClock::Now();
        if (SaveManager* save = SaveManager::instance.Get()) save->ShopFreeSection(false, _rewardKey, _nextRewardTime);
        CheckRewardAvailability();
    }
    // A refused section gets the listener too, but IsRewardAvailable turns its clicks away.
    if (engine::ui::Button* b = _freeButton.Get(); b && !_claimToken)
        _claimToken = b->onClick.AddListener(this, &ShopFreeSection::OnClickFreeReward);
}

void ShopFreeSection::CheckRewardAvailability() {
    if (_refused) {
        ShowWaiting();
        return;
    }
    engine::DateTime now = engine::DeviceClock::Now();
    // A moment more than a day ahead means the clock was set back: wait one day from now at most.
    if (_nextRewardTime.SecondsSince(now) > _questResetTime) {
        _nextRewardTime = now.AddSeconds(_questResetTime);
        Store();
    }
    if (_nextRewardTime.SecondsSince(now) <= 0.0) ResetDaily();
    else ShowWaiting();
}

// The collected flag blocks a claim even after the wait has passed, until CheckRewardAvailability
// has offered the reward again.
bool ShopFreeSection::IsRewardAvailable() const {
    if (_refused || _isCollected) return false;
    return engine::DeviceClock::Now() >= _nextRewardTime;
}

void ShopFreeSection::ResetDaily() {
    _isCollected = false;
    if (auto* o = _freeObject.Get()) o->SetActive(true);
    if (auto* o = _premiumObject.Get()) o->SetActive(false);
    if (RedNotify* n = _redNotify.Get()) n->Show(1);
}

void ShopFreeSection::ShowWaiting() {
    _isCollected = true;
    if (auto* o = _freeObject.Get()) o->SetActive(false);
    if (auto* o = _premiumObject.Get()) o->SetActive(true);
    if (RedNotify* n = _redNotify.Get()) n->Hide();
}

void ShopFreeSection::OnClickFreeReward() {
    // The button is hidden once claimed, but a second tap in the same frame must not pay again.
    if (!IsRewardAvailable()) return;
    if (Bank* bank = _bank.Get()) bank->AddCurrency(_currencyType, _countReward);
    ClaimedDaily();
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(Sound::ButtonClick, false);
}

void ShopFreeSection::ClaimedDaily() {
    // The wait runs from the moment of the claim, not from the previous due time, so unclaimed
    // days do not add up.
    _nextRewardTime = engine::DeviceClock::Now().AddSeconds(_questResetTime);
    Store();
    ShowWaiting();
}

void ShopFreeSection::Store() {
    if (SaveManager* save = SaveManager::instance.Get()) save->ShopFreeSection(true, _rewardKey, _nextRewardTime);
}

void ShopFreeSection::OnDestroy() {
    if (engine::ui::Button* b = _freeButton.Get(); b && _claimToken) b->onClick.RemoveListener(_claimToken);
    _claimToken = {};
}
