#pragma once
// The drop-chance upgrade behind the lobby's CHANCE button: the level and its rarity thresholds,
// the money and diamond prices, the real-time countdown of a bought level, the badge while an
// upgrade is affordable and the pointing-hand hint. The level arrives only when the countdown
// ends; the end time is a device date-time, so the countdown also runs while the game is closed.
#include <array>
#include <functional>
#include <string>

#include "Item/ItemProbabilitySettings.h"
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/TimeSpan.h"
#include "engine/ui/Button.h"

class Bank;
class UIFactory;
class Training;
class RedNotify;
class HandAnimated;
class DropChancePanel;

class ChestDropChance : public engine::Component {
public:
    // Scene data: the badge and the hand on the button, and the button itself.
    void SetWidgets(engine::ui::Button* button, RedNotify* redNotify, HandAnimated* handAnimated);

    void Init(Bank* bank, UIFactory* uiFactory, Training* training);
    engine::ui::Button* Button() const { return button.Get(); }

    const ItemProbabilitySettings& ProbabilitySettings() const { return _probabilitySettings; }
    int ProbabilityLevel() const { return _probabilityLevel; }
    int Cost() const { return _cost; }
    int CostInstantUpgrade() const { return _costInstantUpgrade; }
    // True while no upgrade runs.
    bool Interactable() const { return _interactable; }
    const engine::DateTime& EndTime() const { return _dateTime; }
    engine::TimeSpan RemainingTime() const { return _remainingTime; }

    // Pays the money price and starts the countdown. False, with nothing taken, when the money
    // does not suffice or an upgrade already runs.
    bool UpgradeProbabilityLevel();
    // Takes the diamond price of finishing the running upgrade; SuccessRewardPay then finishes
    // it. False, with nothing taken, when the diamonds do not suffice or no upgrade runs.
    bool PayInstantUpgrade();
    // Finishes the running upgrade now; false (nothing changes) when none runs.
    bool SuccessRewardPay();
    // The rewarded ad's skip; false (nothing changes) when no upgrade runs.
    bool SuccessRewardAd();
    bool CanBuyUpgrade() const;
    // The countdown length of the upgrade from the current level.
    int CalculateTotalUpgradeTimeInSec() const;
    // The countdown text: "01h 00m" from an hour on, "29m 05s" below, "00h 00m" when over.
    std::string UpdateTime() const { return CountdownText(_remainingTime); }
    static std::string CountdownText(engine::TimeSpan remaining);

    // The level of the chest the odds are for; set by the scene from the chest. Without it the
    // saved chest level is read.
    std::function<int()> chestLevelSource;
    int ChestLevel() const;

    // The panel most recently opened; empty once it is closed.
    DropChancePanel* Panel() const;

    engine::Event<> onTimerFinished;
    engine::Event<> onTimerUpdate;

    void OnDestroy() override;
    // The one-second tick's check while a countdown runs.
    void ProcessTimerTick();

    static constexpr int _baseUpgradeCost = 100;
    static constexpr float _upgradeCostMultiplier = 1.3f;
    static constexpr std::array<int, 10> _upgradeTimes = {30, 120, 300, 600, 900, 1200, 1800, 2400, 3000, 3600};
    // The money price of the upgrade from level L: 100 x 1.3^(L - 1) in single precision, rounded
    // half to even, the largest int from level 66 on.
    static int UpgradeCost(int level);
    // The diamond price of finishing the upgrade from level L at once.
    static int UpgradeInstantUpgradeCost(int level);
    static int UpgradeTime(int level);

private:
    void LoadData();
    void Store();
    void StartTimer();
    void StopTimer();
    // An end time further ahead than a whole countdown comes from a clock set back: it is pulled
    // in to now + the countdown and stored. True when it was.
    bool ClampEndTime();
    void OnTimerFinished();
    void IncreaseProbabilityLevel();
    void ReduceTimerByAd();
    void UpdateRedNotifyVisibility();
    void OnMoneyChanged();
    void OnAreaStarted();
    void OnBattleReturnToLobbyButtonClicked();
    void OnClickButton();
    void CheckFreeUpgradeTraining();
    bool HintAllowed() const;

    engine::Handle<engine::ui::Button> button;
    engine::Handle<RedNotify> _redNotify;
    engine::Handle<HandAnimated> _handAnimated;
    engine::Handle<DropChancePanel> _dropChancePanel;
    Bank* _bank = nullptr;
    UIFactory* _uiFactory = nullptr;
    Training* _training = nullptr;

    bool _wasRedNotifyActiveAtAreaStart = false;
    ItemProbabilitySettings _probabilitySettings{0};
    int _probabilityLevel = 0;
    int _cost = 0;
    int _costInstantUpgrade = 0;
    bool _interactable = true;
    engine::DateTime _dateTime;
    engine::TimeSpan _remainingTime;
    bool _timerRunning = false;
    bool _initialised = false;
    engine::EventToken _buttonListener;
};
