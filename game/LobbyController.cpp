#include "LobbyController.h"

#include "engine/core/Injector.h"

void LobbyController::InjectDependencies(engine::Injector& injector) { injector.Call(this, &LobbyController::Construct); }
