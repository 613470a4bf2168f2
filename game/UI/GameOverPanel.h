#pragma once
// The end panel shown after a death or a time-out.
#include "UI/BattleEndPanel.h"

class GameOverPanel : public BattleEndPanel {
public:
    void EndButtonClicked() override;
    void ClaimReward(int multiplier) override;
    void SetPlacement() override;
};
