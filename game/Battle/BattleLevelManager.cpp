#include "Battle/BattleLevelManager.h"

#include "engine/core/GameObject.h"

engine::Handle<engine::GameObject> BattleLevelManager::s_bulletsParent;

engine::Transform* BattleLevelManager::BulletsParent() {
    engine::GameObject* o = s_bulletsParent.Get();
    return o ? &o->transform() : nullptr;
}

void BattleLevelManager::SetBulletsParent(engine::Transform* parent) {
    s_bulletsParent = parent ? &parent->gameObject() : nullptr;
}

void BattleLevelManager::ResetForTests() { s_bulletsParent.Reset(); }
