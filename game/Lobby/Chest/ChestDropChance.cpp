/*
 * Runs the purchase, countdown and arrival of one drop-chance level at a time. Init loads the
 * level, the idle flag and the end time, derives the odds and prices, then subscribes to events. A
 * purchase sets the end time and registers a tick; the tick, a diamond payment or an ad leads to
 * OnTimerFinished, which raises the level and saves it. _interactable and _dateTime carry the
 * state across restarts, while _remainingTime is recomputed from the clock. Odds and prices are
 * copies derived from the level and must be refreshed whenever it changes.
 */
#include "Lobby/Chest/ChestDropChance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Audio/AudioManager.h"
#include "Bank.h"
#include "CorvaltAnalytics/AnalyticsManager.h"
#include "GlobalEventManager.h"
#include "GlobalTimerTick.h"
#include "SaveManager.h"
#include "Training/HandAnimated.h"
#include "Training/DropChanceFreeUpgradeTraining.h"
#include "Training/Training.h"
#include "UI/DropChancePanel.h"
#include "UI/RedNotify.h"
#include "UI/UIFactory.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Log.h"
#include "engine/core/Numeric.h"

namespace {
constexpr const char* kNotEnoughFunds = "Недостаточно средств для прокачки уровня вероятности выпадения.";

void PlaySound(Sound sound) {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(sound, false);
}

// A saved value of another type reads as the default; say so once at load.
template <class T>
void WarnIfWrongType(const engine::save::SaveFile& file, const char* key, const char* fallback) {
    // A missing key stays silent, since a new save has none; a warning needs a value that is there
    // but holds another type.
    const engine::save::SaveValue* v = file.Find(key);
    if (v && !std::holds_alternative<T>(*v))
        engine::Log::Warning("ChestDropChance.LoadData: the saved \"{0}\" has the wrong type; using {1}.", key, fallback);
}
}  // namespace

// Call this before Init, which hooks the click and prepares the hand, and skips whichever widget
// is not set.
void ChestDropChance::SetWidgets(engine::ui::Button* b, RedNotify* redNotify, HandAnimated* handAnimated) {
    button = b;
    _redNotify = redNotify;
    _handAnimated = handAnimated;
}

int ChestDropChance::UpgradeTime(int level) {
    // Levels past the table keep its last entry: level 3 takes 600 s, level 12 takes 3600 s like
    // level 9.
    return _upgradeTimes[size_t(std::clamp(level, 0, int(_upgradeTimes.size()) - 1))];
}

int ChestDropChance::UpgradeCost(int level) {
    // Level 0 has the exponent -1, so the first upgrade costs 100 / 1.3 = 76.9, rounded to 77;
    // level 1 costs 100 and level 2 costs 130.
    const float power = std::pow(_upgradeCostMultiplier, float(level) - 1.0f);
    const float cost = power * float(_baseUpgradeCost);
    return engine::RoundToIntHalfEven(double(cost));
}

int ChestDropChance::UpgradeInstantUpgradeCost(int level) {
    // The first upgrade is finished free of charge; its countdown is just 30 s.
    if (level <= 0) return 0;
    // The price follows the full countdown, not the time left: level 3 (600 s) costs 25, level 4
    // (900 s) 50, level 6 (1800 s) 75 and level 7 (2400 s) 100.
    const int t = UpgradeTime(level);
    if (t < 660) return 25;
    if (t < 1260) return 50;
    if (t < 1860) return 75;
    if (t < 3660) return 100;
    return 150;
}

void ChestDropChance::Init(Bank* bank, UIFactory* uiFactory, Training* training) {
    // A second pass would add the listeners again and reload the state over a running countdown.
    if (_initialised) {
        engine::Log::Error("ChestDropChance.Init: called a second time on \"{0}\"; ignored.", gameObject().Path());
        return;
    }
    _initialised = true;
    _bank = bank;
    _uiFactory = uiFactory;
    _training = training;
    // Loading comes first because the odds and both prices below depend on the level, and the
    // badge in turn depends on the price.
    LoadData();
    if (HandAnimated* hand = _handAnimated.Get()) hand->Init();
    _probabilitySettings = ItemProbabilitySettings(_probabilityLevel);
    _cost = UpgradeCost(_probabilityLevel);
    _costInstantUpgrade = UpgradeInstantUpgradeCost(_probabilityLevel);
    UpdateRedNotifyVisibility();
    if (engine::ui::Button* b = button.Get()) _buttonListener = b->onClick.AddListener(this, &ChestDropChance::OnClickButton);
    GlobalEventManager::OnMoneyChanged.AddListener(this, &ChestDropChance::OnMoneyChanged);
    GlobalEventManager::OnAreaStarted.AddListener(this, &ChestDropChance::OnAreaStarted);
    GlobalEventManager::OnBattleReturnToLobbyButtonClicked.AddListener(this,
                                                                       &ChestDropChance::OnBattleReturnToLobbyButtonClicked);
}

// Destroying the component does not cancel an upgrade: its end time was saved when it was bought,
// and the next LoadData picks it up.
void ChestDropChance::OnDestroy() {
    if (engine::ui::Button* b = button.Get()) b->onClick.RemoveListener(_buttonListener);
    GlobalEventManager::OnMoneyChanged.RemoveListener(this, &ChestDropChance::OnMoneyChanged);
    GlobalEventManager::OnAreaStarted.RemoveListener(this, &ChestDropChance::OnAreaStarted);
    GlobalEventManager::OnBattleReturnToLobbyButtonClicked.RemoveListener(this,
                                                                          &ChestDropChance::OnBattleReturnToLobbyButtonClicked);
    StopTimer();
}

void ChestDropChance::LoadData() {
    const engine::DateTime now = engine::DeviceClock::Now();
    // Starting from now means that without a saved end time the remaining time is 0 and no
    // countdown begins.
    _dateTime = now;
    if (SaveManager* save = SaveManager::instance.Get()) {
        const engine::save::SaveFile& file = save->File();
        WarnIfWrongType<int32_t>(file, "probabilityLevel", "level 0");
        WarnIfWrongType<bool>(file, "probabilityBool", "true (no upgrade running)");
        WarnIfWrongType<engine::DateTime>(file, "probabilityLevelTime", "now");
        save->ChestDropChance(false, _probabilityLevel, _interactable, _dateTime);
    } else {
        engine::Log::Error("ChestDropChance.LoadData: the save store is not ready; starting at level 0.");
    }
    if (_probabilityLevel < 0) {
        engine::Log::Warning("ChestDropChance.LoadData: the saved level {0} is below 0; using 0.", _probabilityLevel);
        _probabilityLevel = 0;
    }
    // This is the end minus now, so it is positive while the end still lies ahead and zero or
    // negative once it has passed.
    _remainingTime = engine::TimeSpan::Between(now, _dateTime);
    if (_remainingTime.TotalSeconds() <= 0.0) {
        // An upgrade that ended while the game was closed arrives now, once.
        if (!_interactable) {
            // The flag is set before the level rises because IncreaseProbabilityLevel saves it;
            // stored as false, it would grant another level at the next start.
            _interactable = true;
            IncreaseProbabilityLevel();
        }
        return;
    }
    // An end time ahead resumes the countdown whatever the saved flag says, since StartTimer
    // clears _interactable. It runs before Store so that the cleared flag is what gets written.
    StartTimer();
    if (ClampEndTime()) Store();
}

void ChestDropChance::Store() {
    if (SaveManager* save = SaveManager::instance.Get()) save->ChestDropChance(true, _probabilityLevel, _interactable, _dateTime);
}

bool ChestDropChance::ClampEndTime() {
    const engine::DateTime now = engine::DeviceClock::Now();
    // The level rises only when an upgrade ends, so the current level's time is the full length of
    // the running countdown. At level 3 an end 900 s ahead is pulled in to 600 s.
    const int t = CalculateTotalUpgradeTimeInSec();
    if (_dateTime.SecondsSince(now) <= double(t)) return false;
    engine::Log::Warning("ChestDropChance: the upgrade's end {0} lies more than {1} s ahead (the clock went back); it ends in {1} s.",
                         _dateTime.ToString(), t);
    _dateTime = now.AddSeconds(t);
    _remainingTime = engine::TimeSpan::FromSeconds(t);
    return true;
}

DropChancePanel* ChestDropChance::Panel() const { return _dropChancePanel.Get(); }

int ChestDropChance::ChestLevel() const {
    if (chestLevelSource) return chestLevelSource();
    // Level 1 stands in when there is no save store to ask.
    int level = 1;
    if (SaveManager* save = SaveManager::instance.Get()) save->ChestLevel(false, level);
    return level;
}

int ChestDropChance::CalculateTotalUpgradeTimeInSec() const { return UpgradeTime(_probabilityLevel); }

// This looks at the money alone and is false without a bank. Whether an upgrade already runs is
// for the caller to check through _interactable.
bool ChestDropChance::CanBuyUpgrade() const { return _bank && _bank->HasEnoughCurrency(CurrencyType::Money, _cost); }

bool ChestDropChance::UpgradeProbabilityLevel() {
    if (!_interactable) {
        engine::Log::Warning("ChestDropChance.UpgradeProbabilityLevel: an upgrade already runs; nothing is paid.");
        return false;
    }
    // The money is taken before any state changes, so a refused payment leaves the level, the end
    // time and the flag as they were.
    if (!_bank || !_bank->TrySubtractCurrency(CurrencyType::Money, _cost)) {
        engine::Log::Info(kNotEnoughFunds);
        return false;
    }
    _dateTime = engine::DeviceClock::Now().AddSeconds(CalculateTotalUpgradeTimeInSec());
    _remainingTime = engine::TimeSpan::FromSeconds(CalculateTotalUpgradeTimeInSec());
    // StartTimer clears _interactable, and both steps after it need that: the badge hides because
    // of it, and Store saves it as a running upgrade.
    StartTimer();
    UpdateRedNotifyVisibility();
    Store();
    return true;
}

bool ChestDropChance::PayInstantUpgrade() {
    // Without this check diamonds could be taken with nothing to finish. The payment itself
    // changes no upgrade state; SuccessRewardPay does that afterwards.
    if (_interactable) {
        engine::Log::Warning("ChestDropChance.PayInstantUpgrade: no upgrade runs; nothing is paid.");
        return false;
    }
    if (!_bank || !_bank->TrySubtractCurrency(CurrencyType::Diamonds, _costInstantUpgrade)) {
        engine::Log::Info(kNotEnoughFunds);
        return false;
    }
    return true;
}

bool ChestDropChance::SuccessRewardPay() {
    if (_interactable) {
        engine::Log::Warning("ChestDropChance.SuccessRewardPay: no upgrade runs; nothing changes.");
        return false;
    }
    OnTimerFinished();
    return true;
}

bool ChestDropChance::SuccessRewardAd() {
    if (_interactable) {
        // The countdown ended while the ad was on screen: the level has come already.
        engine::Log::Warning("ChestDropChance.SuccessRewardAd: no upgrade runs; nothing changes.");
        return false;
    }
    ReduceTimerByAd();
    return true;
}

void ChestDropChance::StartTimer() {
    // Cleared before the tick is looked up, so the upgrade counts as running even if no tick can
    // be registered.
    _interactable = false;
    // LoadData and a purchase both come through here; the flag keeps one registration, which
    // StopTimer undoes.
    if (_timerRunning) return;
    if (GlobalTimerTick* tick = GlobalTimerTick::Instance.Get()) {
        tick->RegisterTimer(this, &ChestDropChance::ProcessTimerTick);
        _timerRunning = true;
    } else {
        engine::Log::Error("ChestDropChance.StartTimer: the one-second tick is not running; the countdown waits.");
    }
}

void ChestDropChance::StopTimer() {
    if (!_timerRunning) return;
    _timerRunning = false;
    if (GlobalTimerTick* tick = GlobalTimerTick::Instance.Get()) tick->UnregisterTimer(this, &ChestDropChance::ProcessTimerTick);
}

void ChestDropChance::ProcessTimerTick() {
    // Checked on every tick because the device clock can be set back while the game is open, too.
    if (ClampEndTime()) Store();
    // The time left is taken from the clock rather than counted down by one, so late or skipped
    // ticks do not stretch the upgrade.
    _remainingTime = engine::TimeSpan::Between(engine::DeviceClock::Now(), _dateTime);
    onTimerUpdate.Invoke();
    // The flag is tested again after the event, since a listener may have finished the upgrade
    // already and the level must not rise twice.
    if (_remainingTime.TotalSeconds() <= 0.0 && !_interactable) OnTimerFinished();
}

void ChestDropChance::OnTimerFinished() {
    _remainingTime = engine::TimeSpan();
    StopTimer();
    // Set before IncreaseProbabilityLevel, which saves the flag and decides on the badge with it.
    _interactable = true;
    // A finish ahead of time (diamonds, an ad) must not leave the end ahead: the next start would
    // count down to it again and raise the level a second time.
    const engine::DateTime now = engine::DeviceClock::Now();
    if (_dateTime > now) _dateTime = now;
    IncreaseProbabilityLevel();
    // Invoked last so that listeners read the new level, odds and prices.
    onTimerFinished.Invoke();
}

void ChestDropChance::IncreaseProbabilityLevel() {
    // At the largest int the level stays put instead of overflowing.
    if (_probabilityLevel < std::numeric_limits<int>::max()) ++_probabilityLevel;
    _probabilitySettings = ItemProbabilitySettings(_probabilityLevel);
    Store();
    // The new price has to be in place before the badge is updated, because CanBuyUpgrade compares
    // the money with _cost.
    _cost = UpgradeCost(_probabilityLevel);
    _costInstantUpgrade = UpgradeInstantUpgradeCost(_probabilityLevel);
    UpdateRedNotifyVisibility();
    CorvaltAnalytics::AnalyticsManager::CustomEvent("chest_dropChance_lvl",
                                                    {{"level", std::to_string(_probabilityLevel)}}, false);
}

void ChestDropChance::ReduceTimerByAd() {
    const int t = CalculateTotalUpgradeTimeInSec();
    // Upgrades of 30, 120 and 300 s (levels 0 to 2) are finished by one ad.
    if (t < 360) {
        OnTimerFinished();
        return;
    }
    // Moving the end time is what shortens the countdown. Levels 3 to 6 lose 300 s and higher ones
    // 600 s: at level 3, 400 s left become 100 s, while 250 s left would pass zero and finish the
    // upgrade below.
    _dateTime = _dateTime.AddSeconds(t < 1860 ? -300.0 : -600.0);
    _remainingTime = engine::TimeSpan::Between(engine::DeviceClock::Now(), _dateTime);
    if (_remainingTime.TotalSeconds() <= 0.0) {
        OnTimerFinished();
        return;
    }
    // Saved so that the time won by the ad survives a restart. The finishing branches above need
    // no Store, as raising the level saves.
    Store();
    onTimerUpdate.Invoke();
}

std::string ChestDropChance::CountdownText(engine::TimeSpan remaining) {
    if (remaining.TotalSeconds() <= 0.0) return "00h 00m";
    // The form changes at one hour: 3600 s reads "01h 00m" and 3599 s reads "59m 59s". The closing
    // letter is appended after formatting, outside the pattern.
    if (remaining.Hours() > 0) return remaining.Format("hh'h 'mm") + "m";
    return remaining.Format("mm'm 'ss") + "s";
}

void ChestDropChance::UpdateRedNotifyVisibility() {
    RedNotify* badge = _redNotify.Get();
    if (!badge) return;
    // The badge needs both an idle upgrade and enough money, so it is refreshed when the money,
    // the level or the running state changes.
    if (_interactable && CanBuyUpgrade())
        badge->Show(1);
    else
        badge->Hide();
}

void ChestDropChance::OnMoneyChanged() { UpdateRedNotifyVisibility(); }

bool ChestDropChance::HintAllowed() const {
    return _training && _training->IsTrainingComplete(TrainingType::DropChanceFreeUpgradeTraining);
}

void ChestDropChance::OnAreaStarted() {
    if (!HintAllowed()) return;
    RedNotify* badge = _redNotify.Get();
    // Remembers whether an upgrade was on offer when the player left for battle; the return to the
    // lobby decides on the hand from this, not from the badge's state by then.
    _wasRedNotifyActiveAtAreaStart = badge && badge->IsActive();
}

void ChestDropChance::OnBattleReturnToLobbyButtonClicked() {
    if (!HintAllowed()) return;
    if (_wasRedNotifyActiveAtAreaStart)
        if (HandAnimated* hand = _handAnimated.Get()) hand->Show();
    // Cleared after use so that one area start gives at most one hint.
    _wasRedNotifyActiveAtAreaStart = false;
}

void ChestDropChance::OnClickButton() {
    if (!_uiFactory) {
        engine::Log::Error("ChestDropChance.OnClickButton: no popup factory; the panel cannot open.");
        return;
    }
    // The initialiser captures this local by reference, so it has to run before CreatePopup
    // returns.
    bool panelMade = false;
    _uiFactory->CreatePopup(
        PopupsName::DropChance,
        [this, &panelMade](IPopup* popup) {
            auto* panel = dynamic_cast<DropChancePanel*>(popup);
            // Assigned even when the cast fails, so that Panel() does not keep pointing at an
            // earlier panel.
            _dropChancePanel = panel;
            if (!panel) return;
            panel->Init(this);
            panelMade = true;
        },
        true, false);
    // The tutorial check comes once the factory has shown or queued the panel: made inside the
    // initialiser, the tutorial popup would take the screen first and the panel would wait
    // behind it, out of reach.
    if (panelMade) CheckFreeUpgradeTraining();
    if (HandAnimated* hand = _handAnimated.Get()) hand->Hide();
    PlaySound(Sound::ButtonClick);
}

void ChestDropChance::CheckFreeUpgradeTraining() {
    if (!_training || _training->IsTrainingComplete(TrainingType::DropChanceFreeUpgradeTraining)) return;
    DropChancePanel* panel = _dropChancePanel.Get();
    if (!panel) {
        engine::Log::Error("_dropChancePanel is null");
        return;
    }
    // With no upgrade running and too little money nothing on the tutorial's screen could be
    // pressed; the step waits for a later opening.
    if (_interactable && !CanBuyUpgrade()) return;
    // Handles let the callback check, at the time it runs, whether this component and the panel
    // still exist.
    engine::Handle<ChestDropChance> self(this);
    engine::Handle<DropChancePanel> panelHandle(panel);
    _uiFactory->CreatePopup(
        PopupsName::DropChanceFreeUpgradeTraining,
        [self, panelHandle](IPopup* popup) {
            auto* training = dynamic_cast<DropChanceFreeUpgradeTraining*>(popup);
            ChestDropChance* model = self.Get();
            if (training && model) training->Init(model, panelHandle.Get(), model->_training);
        },
        true, true);
}
