#pragma once
#include "engine/core/Component.h"

class RateUs;

class Settings : public engine::Component {
public:
    void Init(void*, RateUs*) {}
};
