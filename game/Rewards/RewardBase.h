#pragma once
// A battle offer paid with diamonds or a rewarded ad (not built yet: every offer declines, so the
// battle goes straight to its end panel).
#include "engine/core/Component.h"

class BattleController;
class CanvasSwitcher;
class UIFactory;

class RewardBase : public engine::Component {
public:
    // Opens the offer if it may still be shown; false when it may not (the caller then ends the battle).
    virtual bool Show(UIFactory* uiFactory, BattleController* battleController, CanvasSwitcher* canvasSwitcher) = 0;
    void DefaultValues() {}
};
