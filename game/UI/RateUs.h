#pragma once
#include "engine/core/Component.h"

class RateUs : public engine::Component {
public:
    void Init() {}
};
