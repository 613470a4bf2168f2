#pragma once
#include "engine/core/Component.h"

class CanvasSwitcher;

class Shop : public engine::Component {
public:
    void Init(CanvasSwitcher* canvasSwitcher) { _canvasSwitcher = canvasSwitcher; }

private:
    CanvasSwitcher* _canvasSwitcher = nullptr;
};
