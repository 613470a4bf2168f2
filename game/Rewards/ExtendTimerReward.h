/*
 * Plugs the extra-time offer into the reward base: Show and the three button handlers forward to
 * the shared steps, while the offer data, the success action and an extra check are its own.
 */
#pragma once
// Thirty more seconds when the countdown runs out.
#include "Rewards/RewardBase.h"

class ExtendTimerReward : public RewardBase {
public:
    float _extendTime = 30.0f;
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
