#pragma once
// A shop entry that pays a fixed amount of one currency once every 24 hours. Its next-reward
// moment is saved under its own key.
#include <string>

#include "CurrencyType.h"
#include "UI/RedNotify.h"
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

class Bank;

class ShopFreeSection : public engine::Component {
public:
    struct Widgets {
        engine::GameObject* freeObject = nullptr;
        engine::GameObject* premiumObject = nullptr;
        RedNotify* redNotify = nullptr;
        engine::ui::Button* freeButton = nullptr;
    };
    // Scene data. A refused section (its key is unusable) stays waiting and never pays.
    void SetUp(const Widgets& widgets, std::string rewardKey, CurrencyType currencyType, int countReward, bool refused);

    void Init(Bank* bank);
    void CheckRewardAvailability();
    bool IsRewardAvailable() const;
    void OnClickFreeReward();

    const std::string& RewardKey() const { return _rewardKey; }
    const engine::DateTime& NextRewardTime() const { return _nextRewardTime; }
    engine::ui::Button* FreeButton() const { return _freeButton.Get(); }

    void OnDestroy() override;

private:
    void ResetDaily();
    void ClaimedDaily();
    void ShowWaiting();
    void Store();

    engine::Handle<engine::GameObject> _freeObject, _premiumObject;
    std::string _rewardKey;
    CurrencyType _currencyType = CurrencyType::Money;
    int _countReward = 0;
    engine::Handle<RedNotify> _redNotify;
    engine::Handle<engine::ui::Button> _freeButton;
    bool _isCollected = false;
    bool _refused = false;
    engine::DateTime _nextRewardTime;
    double _questResetTime = 86400.0;
    engine::Handle<Bank> _bank;
    engine::EventToken _claimToken;
};
