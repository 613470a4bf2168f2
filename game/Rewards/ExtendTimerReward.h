#pragma once
#include "Rewards/RewardBase.h"

class ExtendTimerReward : public RewardBase {
public:
    bool Show(UIFactory*, BattleController*, CanvasSwitcher*) override { return false; }
};
