/*
 * Turns elapsed device time into free keys and pays them out through a popup. Init loads the saved
 * counts and moments and registers the timer tick; a tick then corrects the moments, starts a new
 * day when one is due and adds the keys that are due. The generated and claimed counts are the
 * shared state, and their difference gives the waiting keys. The claim and ad buttons lead to
 * AddKeys, which settles the counts and closes the popup. Construct has to run before Init, which
 * may already open the popup.
 */
#include "Lobby/OfflineKeyGenerator.h"

#include <algorithm>
#include <cstdint>

#include "Audio/AudioManager.h"
#include "Bank.h"
#include "GlobalTimerTick.h"
#include "Rewards/RewardedAdViewer.h"
#include "SaveManager.h"
#include "SharedData.h"
#include "UI/UIFactory.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"

namespace {
void Click() {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(Sound::ButtonClick, false);
}
}  // namespace

void OfflineKeyGenerator::InjectDependencies(engine::Injector& injector) {
    injector.Call(this, &OfflineKeyGenerator::Construct);
}

// The waiting count has to be loaded before it decides whether the popup opens. LoadData itself
// adds no keys for the time the game was closed; GenerateKey does that on a tick.
void OfflineKeyGenerator::Init() {
    LoadData();
    if (GlobalTimerTick* tick = GlobalTimerTick::Instance.Get()) tick->RegisterTimer(this, &OfflineKeyGenerator::ProcessTimerTick);
    if (_availableKeys > 0) ShowPopup();
    if (engine::ui::Button* b = freeKeysButton.Get(); b && !_buttonToken)
        _buttonToken = b->onClick.AddListener(this, &OfflineKeyGenerator::OnClickFreeKeys);
}

void OfflineKeyGenerator::LoadData() {
    if (SaveManager* save = SaveManager::instance.Get()) {
        // False reads the saved state, true in SaveData writes it. Without a save manager the
        // counts stay as they are, the day reset is due at once and the first key one interval
        // from now.
        save->KeyGenerator(false, _keysGeneratedToday, _keysClaimedToday, _lastResetTime, _lastKeyGenerationTime,
                           _keyGenerationInterval);
    } else {
        _lastResetTime = engine::DeviceClock::Now();
        _lastKeyGenerationTime = _lastResetTime.AddSeconds(_keyGenerationInterval);
    }
    _totalMaxKeys = 60;
    _currentMaxKeys = 60;
    // A damaged save could pay keys twice or shrink the claimed count: keep 0 <= claimed <= generated <= 60.
    int generated = std::clamp(_keysGeneratedToday, 0, _totalMaxKeys);
    int claimed = std::clamp(_keysClaimedToday, 0, generated);
    if (generated != _keysGeneratedToday || claimed != _keysClaimedToday) {
        engine::Log::Warning("OfflineKeyGenerator.LoadData: the saved key counts ({0} generated, {1} claimed) are out of range; they read as {2} and {3}.",
                             _keysGeneratedToday, _keysClaimedToday, generated, claimed);
        _keysGeneratedToday = generated;
        _keysClaimedToday = claimed;
        SaveData();
    }
    ClampMoments();
    CheckAvailableKeys();
}

void OfflineKeyGenerator::SaveData() {
    if (SaveManager* save = SaveManager::instance.Get())
        save->KeyGenerator(true, _keysGeneratedToday, _keysClaimedToday, _lastResetTime, _lastKeyGenerationTime,
                           _keyGenerationInterval);
}

// Both moments hold when the next event is due, not when the last one happened, so neither may lie
// further ahead than one full wait. With a 1200-second interval, a key due at 15:10 is 11400
// seconds away once the clock goes back to 12:00, and it moves to 12:20. This runs on every tick,
// so it saves only after a change.
void OfflineKeyGenerator::ClampMoments() {
    engine::DateTime now = engine::DeviceClock::Now();
    bool changed = false;
    if (_lastKeyGenerationTime.SecondsSince(now) > _keyGenerationInterval) {
        _lastKeyGenerationTime = now.AddSeconds(_keyGenerationInterval);
        changed = true;
    }
    if (_lastResetTime.SecondsSince(now) > _dayResetTime) {
        _lastResetTime = now.AddSeconds(_dayResetTime);
        changed = true;
    }
    if (changed) SaveData();
}

void OfflineKeyGenerator::CheckAvailableKeys() {
    // With 50 generated and 30 claimed this is min(20, 30) = 20; the second term holds waiting and
    // claimed keys together within the current cap.
    _availableKeys = std::min(_keysGeneratedToday - _keysClaimedToday, _currentMaxKeys - _keysClaimedToday);
    RedNotify* badge = _redNotify.Get();
    if (!badge) return;
    if (_availableKeys > 0) badge->Show(_availableKeys);
    else badge->Hide();
}

// The moments are corrected first because both later steps compare them with the clock. The reset
// precedes generation so that a day that ended at the cap can receive keys in the same tick.
void OfflineKeyGenerator::ProcessTimerTick() {
    ClampMoments();
    CheckDayReset();
    GenerateKey();
}

void OfflineKeyGenerator::CheckDayReset() {
    engine::DateTime now = engine::DeviceClock::Now();
    if (_lastResetTime.SecondsSince(now) > 0.0) return;
    _lastResetTime = now.AddSeconds(_dayResetTime);
    // The unclaimed keys carry over and keep counting against the 60.
    _keysGeneratedToday = _keysGeneratedToday - _keysClaimedToday;
    // Zeroed only after it was subtracted above: 50 generated and 30 claimed become 20 and 0. The
    // difference is still 20, so the waiting count and the badge need no refresh.
    _keysClaimedToday = 0;
    SaveData();
}

void OfflineKeyGenerator::GenerateKey() {
    engine::ui::Text* label = _freeKeysTimerTMP.Get();
    // At the cap the due moment stays where it is, so the time spent here counts as overdue once a
    // reset makes room.
    if (_keysGeneratedToday >= _totalMaxKeys) {
        if (label) label->SetText("LIMIT");
        return;
    }
    engine::DateTime now = engine::DeviceClock::Now();
    _remainingTime = engine::TimeSpan::Between(now, _lastKeyGenerationTime);
    if (_remainingTime.TotalSeconds() > 0.0) {
        if (label) label->SetText(UpdateTime(_remainingTime));
        return;
    }
    // 64 bits: a due moment decades back would overflow 32, and the minimum has no positive.
    int64_t overdue = -_remainingTime.WholeSeconds();
    if (overdue < 0) overdue = 0;
    // The key that was due counts as one and each further full interval adds another: 3000 seconds
    // overdue at 1200 gives 2 + 1 = 3 keys. The odd 600 seconds are dropped, because the next wait
    // starts from now.
    int64_t keys = overdue / _keyGenerationInterval + 1;
    _keysGeneratedToday = int(std::min<int64_t>(int64_t(_keysGeneratedToday) + keys, _totalMaxKeys));
    _lastKeyGenerationTime = now.AddSeconds(_keyGenerationInterval);
    _remainingTime = engine::TimeSpan::Between(now, _lastKeyGenerationTime);
    if (label) label->SetText(UpdateTime(_remainingTime));
    CheckAvailableKeys();
    SaveData();
}

std::string OfflineKeyGenerator::UpdateTime(const engine::TimeSpan& remaining) const { return remaining.Countdown(); }

void OfflineKeyGenerator::OnClickFreeKeys() {
    ShowPopup();
    Click();
}

void OfflineKeyGenerator::ShowPopup() {
    if (!_uiFactory) {
        engine::Log::Error("OfflineKeyGenerator.ShowPopup: no popup factory is set.");
        return;
    }
    // A popup still waiting in the queue is replaced, so its listeners never point at two panels.
    UnsubscribeFromPanel();
    int available = _availableKeys, claimed = _keysClaimedToday, cap = _currentMaxKeys;
    engine::GameObject* object = _uiFactory->CreatePopup(PopupsName::OfflineKeyGenerator, [=](IPopup* popup) {
        if (auto* panel = dynamic_cast<OfflineKeysPanel*>(popup)) panel->Show(available, claimed, cap);
    });
    OfflineKeysPanel* panel = object && !object->IsDestroyed() ? object->GetComponent<OfflineKeysPanel>() : nullptr;
    _panel = panel;
    if (!panel) return;
    if (auto* b = panel->ClaimButton()) _claimToken = b->onClick.AddListener(this, &OfflineKeyGenerator::ClaimButtonClicked);
    if (auto* b = panel->AdvertisingButton()) _adToken = b->onClick.AddListener(this, &OfflineKeyGenerator::OnAdClicked);
    if (auto* b = panel->CloseButton()) _closeToken = b->onClick.AddListener(this, &OfflineKeyGenerator::CloseButtonClicked);
}

void OfflineKeyGenerator::ClaimButtonClicked() {
    ClaimReward(_availableKeys);
    Click();
}

void OfflineKeyGenerator::OnAdClicked() {
    OfflineKeysPanel* panel = _panel.Get();
    if (panel) panel->InteractableButtons(false);
    // The callback holds handles instead of raw pointers because the ad may end after the
    // generator or the popup is gone; then it returns without paying.
    engine::Handle<OfflineKeyGenerator> self(this);
    engine::Handle<OfflineKeysPanel> shown(panel);
    auto callback = [self, shown](bool success) {
        OfflineKeyGenerator* generator = self.Get();
        OfflineKeysPanel* p = shown.Get();
        if (!generator || !p) return;
        p->InteractableButtons(true);
        if (!success) {
            engine::Log::Info("Пользователь закрыл рекламу или произошла ошибка");
            return;
        }
        engine::Log::Info("Пользователь успешно посмотрел рекламу!");
        generator->SuccessReward();
    };
    if (RewardedAdViewer* viewer = RewardedAdViewer::Instance.Get()) viewer->ShowRewardedAd(callback, Placement);
    else callback(false);
    Click();
}

void OfflineKeyGenerator::CloseButtonClicked() {
    UnsubscribeFromPanel();
    Click();
}

void OfflineKeyGenerator::ClaimReward(int keys) { AddKeys(keys, 1); }

void OfflineKeyGenerator::SuccessReward() { AddKeys(_availableKeys, SharedData::ClaimAdMultiplier); }

// The multiplier raises what the bank receives, not the claimed count: 5 waiting keys at a
// multiplier of 2 pay 10 and add 5 to the claimed ones. A request above the waiting count is cut
// to it and a negative one becomes 0. The waiting count is recomputed right after, so a repeated
// claim finds nothing left.
void OfflineKeyGenerator::AddKeys(int keys, int multiplier) {
    int n = std::max(0, std::min(keys, _availableKeys));
    if (Bank* bank = _bank) {
        int64_t paid = std::min<int64_t>(int64_t(n) * multiplier, INT32_MAX);
        bank->AddCurrency(CurrencyType::Keys, int(paid));
    }
    _keysClaimedToday += n;
    CheckAvailableKeys();
    SaveData();
    if (RedNotify* badge = _redNotify.Get()) badge->Hide();
    UnsubscribeFromPanel();
}

// Closes the popup as well as dropping its listeners. The handle is emptied first, so a nested
// call during DestroyPopup finds no panel and returns.
void OfflineKeyGenerator::UnsubscribeFromPanel() {
    OfflineKeysPanel* panel = _panel.Get();
    _panel.Reset();
    if (!panel) return;
    if (auto* b = panel->ClaimButton()) b->onClick.RemoveListener(_claimToken);
    if (auto* b = panel->AdvertisingButton()) b->onClick.RemoveListener(_adToken);
    if (auto* b = panel->CloseButton()) b->onClick.RemoveListener(_closeToken);
    _claimToken = _adToken = _closeToken = {};
    panel->DestroyPopup();
}

void OfflineKeyGenerator::OnDestroy() {
    if (GlobalTimerTick* tick = GlobalTimerTick::Instance.Get()) tick->UnregisterTimer(this, &OfflineKeyGenerator::ProcessTimerTick);
    if (engine::ui::Button* b = freeKeysButton.Get(); b && _buttonToken) b->onClick.RemoveListener(_buttonToken);
    _buttonToken = {};
}
