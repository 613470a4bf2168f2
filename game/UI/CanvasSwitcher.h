#pragma once
#include "GameMode.h"
#include "engine/core/Component.h"

class CanvasSwitcher : public engine::Component {
public:
    void Init() {}
    void SwitchTo(GameMode) {}
};
