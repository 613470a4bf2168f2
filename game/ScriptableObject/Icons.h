#pragma once
#include "engine/core/Component.h"

class Icons : public engine::Component {
public:
    void Init() {}
};
