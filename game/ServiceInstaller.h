#pragma once
// Starts the shared services and the game manager when the game root comes to life, and loads
// their data at the first frame.
#include "engine/core/Component.h"

class SaveManager;
class GameManager;
class Icons;
class Bank;

class ServiceInstaller : public engine::Component {
public:
    SaveManager* _saveManager = nullptr;
    GameManager* _gameManager = nullptr;
    Icons* _icons = nullptr;

    void Construct(Bank* bank) { _bank = bank; }
    void InjectDependencies(engine::Injector& injector) override;

    void Awake() override;
    void Start() override;

private:
    void InitializeServices();
    void LoadServiceData();
    Bank* _bank = nullptr;
};
