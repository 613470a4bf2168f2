#pragma once
#include "GameMode.h"
#include "engine/core/Component.h"

class CameraController : public engine::Component {
public:
    void Init() {}
    void ChangeGameMode(GameMode) {}
};
