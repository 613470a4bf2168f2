/*
 * Forwards Show and the three button handlers to the shared reward steps; it adds no success check
 * of its own, so the base check alone decides.
 */
#pragma once
// Revive after death.
#include "Rewards/RewardBase.h"

class ReviveReward : public RewardBase {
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
};
