#pragma once
// The boss's health-bar popup (not built yet: bosses come later).
#include "engine/core/Component.h"

class BossHealthBar : public engine::Component {
public:
    void StartAnimation() {}
};
