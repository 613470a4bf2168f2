#pragma once
#include "GlobalEventManager.h"
#include "UI/BattleEndPanel.h"

class GameOverPanel : public BattleEndPanel {
protected:
    void RaiseResult() override { GlobalEventManager::BattleLoseButtonClicked(); }
};
