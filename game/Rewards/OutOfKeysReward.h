#pragma once
// Keys for a rewarded ad when none is left: a popup when the chest is pressed without a key, and a
// pulsing button in the lobby. After a paid ad the offer rests for 60 one-second ticks.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Inspectable.h"

class AdOrClosePanel;
class AnimateRewardButton;
class Bank;
class UIFactory;

class OutOfKeysReward : public engine::Component, public engine::Inspectable {
public:
    static constexpr const char* Placement = "reward_out_of_keys";

    // Scene data: the lobby's ad button.
    engine::Handle<AnimateRewardButton> _animateRewardButton;
    engine::Handle<AdOrClosePanel> _adOrClosePanel;

    void Construct(Bank* bank, UIFactory* uiFactory) {
        _bank = bank;
        _uiFactory = uiFactory;
    }
    void InjectDependencies(engine::Injector& injector) override;

    // The popup form: opens "OUT OF KEYS!" with the keys last drawn.
    virtual void ShowPanel();
    // The button form: a new draw, shown on the lobby's ad button.
    virtual void ShowAdButton();
    void CalculateRandomKeys();

    bool CanShowRewards() const { return _canShowRewards; }
    int RewardKeys() const { return _rewardKeys; }
    int TimeLeft() const { return _timeLeft; }

    void OnDestroy() override;
    void Describe(nlohmann::ordered_json& description) const override;

private:
    static constexpr int _minRewardKeys = 5;
    static constexpr int _maxRewardKeys = 10;
    static constexpr int _cooldownTime = 60;

    void OnPopupAdClicked();
    void OnButtonAdClicked();
    void OnNoThanksClicked();
    void OnPopupClosed();
    void RewardStep();
    void StartCooldown();
    void Tick();
    void UnbindPopup();
    void UnbindButton();

    Bank* _bank = nullptr;
    UIFactory* _uiFactory = nullptr;
    int _timeLeft = 0;
    bool _canShowRewards = true;
    int _rewardKeys = 10;
    bool _ticking = false;
    engine::EventToken _buttonToken, _popupAdToken, _popupNoThanksToken, _popupCloseToken;
};
