#pragma once
#include "engine/core/Component.h"

class OfflineKeyGenerator : public engine::Component {
public:
    void Init() {}
};
