#pragma once
#include "Rewards/RewardBase.h"

class ReviveReward : public RewardBase {
public:
    bool Show(UIFactory*, BattleController*, CanvasSwitcher*) override { return false; }
};
