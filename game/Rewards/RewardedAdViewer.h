/*
 * A component that holds no state and whose Init does nothing.
 */
#pragma once
#include "engine/core/Component.h"

class RewardedAdViewer : public engine::Component {
public:
    void Init() {}
};
