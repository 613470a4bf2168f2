#pragma once
#include "GameMode.h"
#include "engine/core/Component.h"

class Training;
class CanvasSwitcher;
class Inventory;
class IPlayerControls;
class UIFactory;

class BattleController : public engine::Component {
public:
    void Construct(Inventory* inventory, IPlayerControls* controls, UIFactory* uiFactory) {
        _inventory = inventory;
        _controls = controls;
        _uiFactory = uiFactory;
    }
    void InjectDependencies(engine::Injector& injector) override;
    void Init(Training* training, CanvasSwitcher* canvasSwitcher) {
        _training = training;
        _canvasSwitcher = canvasSwitcher;
    }
    void ChangeGameMode(GameMode mode) { _mode = mode; }

private:
    Inventory* _inventory = nullptr;
    IPlayerControls* _controls = nullptr;
    UIFactory* _uiFactory = nullptr;
    Training* _training = nullptr;
    CanvasSwitcher* _canvasSwitcher = nullptr;
    GameMode _mode = GameMode::Lobby;
};
