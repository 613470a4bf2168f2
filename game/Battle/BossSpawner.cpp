#include "Battle/BossSpawner.h"

engine::GameObject* BossSpawner::CreateNewBoss(engine::Transform*, UIFactory*) { return nullptr; }
