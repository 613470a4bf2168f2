#pragma once
#include "engine/core/Component.h"

class Bank : public engine::Component {
public:
    void Init() {}
    void LoadData() {}
};
