#pragma once
#include "Rewards/RewardBase.h"

class MedkitInBattleReward : public RewardBase {
public:
    bool Show(UIFactory*, BattleController*, CanvasSwitcher*) override { return false; }
};
