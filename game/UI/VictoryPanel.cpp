/*
 * Claims the victory reward: the end button uses multiplier 1, and ClaimReward passes on the
 * victory event.
 */
#include "UI/VictoryPanel.h"

#include "GlobalEventManager.h"

void VictoryPanel::EndButtonClicked() {
    ClaimReward(1);
    PlayClick();
}

void VictoryPanel::ClaimReward(int multiplier) { Claim(multiplier, &GlobalEventManager::BattleVictoryButtonClicked); }

void VictoryPanel::SetPlacement() { Placement = "reward_victory_x2"; }
