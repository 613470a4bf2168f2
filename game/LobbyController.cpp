#include "LobbyController.h"

#include "Lobby/Chest/ChestDropChance.h"
#include "Lobby/Inventory.h"
#include "engine/core/Injector.h"

void LobbyController::InjectDependencies(engine::Injector& injector) { injector.Call(this, &LobbyController::Construct); }

void LobbyController::Init(Training* training, AdViewer* adViewer, RateUs* rateUs) {
    _training = training;
    _adViewer = adViewer;
    _rateUs = rateUs;
    if (_inventory) _inventory->Init(_skinViewer);
    if (_chestDropChance) _chestDropChance->Init(_bank, _uiFactory, training);
}
