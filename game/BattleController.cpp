#include "BattleController.h"

#include "engine/core/Injector.h"

void BattleController::InjectDependencies(engine::Injector& injector) { injector.Call(this, &BattleController::Construct); }
