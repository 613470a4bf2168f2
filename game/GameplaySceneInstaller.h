#pragma once
// The scene's dependency bindings: five scene instances bound as single instances, injected into
// every component under the game root before it is activated.
#include "engine/core/Component.h"
#include "engine/core/Injector.h"

class TouchControls;
class Bank;
class Inventory;
class UIFactory;
class Training;

class GameplaySceneInstaller : public engine::Component {
public:
    TouchControls* touchControls = nullptr;
    Bank* bank = nullptr;
    Inventory* inventory = nullptr;
    UIFactory* uiFactory = nullptr;
    Training* training = nullptr;
    engine::GameObject* gameRoot = nullptr;

    void InstallBindings();
    void Awake() override;

    engine::Injector& Container() { return _container; }

private:
    engine::Injector _container;
};
