#pragma once
// Full health at a medkit station, as often as it is used.
#include "Rewards/RewardBase.h"

class MedkitInBattleReward : public RewardBase {
public:
    bool Show(UIFactory* factory, BattleController* controller, CanvasSwitcher* switcher) override {
        return ShowOffer(factory, controller, switcher);
    }
    void OnPayClicked() override { PayStep(); }
    void OnAdClicked() override { AdStep(); }
    void OnNoThanksClicked() override { NoThanksStep(); }
    const Offer& Data() const override;

protected:
    void Succeed(BattleController& controller) override;
    bool CanSucceed(const char* where) const override;
};
