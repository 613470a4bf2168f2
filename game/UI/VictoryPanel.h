#pragma once
#include "GlobalEventManager.h"
#include "UI/BattleEndPanel.h"

class VictoryPanel : public BattleEndPanel {
protected:
    void RaiseResult() override { GlobalEventManager::BattleVictoryButtonClicked(); }
};
