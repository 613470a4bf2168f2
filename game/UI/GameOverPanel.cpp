/*
 * Ends a lost battle: the end button claims the reward once, using the lose event.
 */
#include "UI/GameOverPanel.h"

#include "GlobalEventManager.h"

void GameOverPanel::EndButtonClicked() {
    ClaimReward(1);
    PlayClick();
}

void GameOverPanel::ClaimReward(int multiplier) { Claim(multiplier, &GlobalEventManager::BattleLoseButtonClicked); }

void GameOverPanel::SetPlacement() { Placement = "reward_gameover_x2"; }
