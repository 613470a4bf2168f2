#pragma once
#include "GameMode.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class Training;
class AdViewer;
class RateUs;
class Bank;
class UIFactory;
class Inventory;
class SkinViewer;
class ChestDropChance;

class LobbyController : public engine::Component {
public:
    void Construct(Bank* bank, UIFactory* uiFactory) {
        _bank = bank;
        _uiFactory = uiFactory;
    }
    void InjectDependencies(engine::Injector& injector) override;

    Inventory* _inventory = nullptr;
    SkinViewer* _skinViewer = nullptr;
    // Initialised here until the chest, which owns it, initialises it.
    ChestDropChance* _chestDropChance = nullptr;

    void Init(Training* training, AdViewer* adViewer, RateUs* rateUs);
    void ChangeGameMode(GameMode mode) { _mode = mode; }

    // The lobby's battle button.
    engine::Event<> battleButton;

private:
    Bank* _bank = nullptr;
    UIFactory* _uiFactory = nullptr;
    Training* _training = nullptr;
    AdViewer* _adViewer = nullptr;
    RateUs* _rateUs = nullptr;
    GameMode _mode = GameMode::Lobby;
};
