#pragma once
// The end panel shown after the last sub-area of an area.
#include "UI/BattleEndPanel.h"

class VictoryPanel : public BattleEndPanel {
public:
    void EndButtonClicked() override;
    void ClaimReward(int multiplier) override;
    void SetPlacement() override;
};
