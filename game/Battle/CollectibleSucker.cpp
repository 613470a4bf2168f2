#include "Battle/CollectibleSucker.h"

#include "Battle/ICollectible.h"
#include "engine/physics/Collider.h"

void CollectibleSucker::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* player = _player.Get();
    if (!player) return;
    if (auto* collectible = other.gameObject().GetComponent<ICollectible>()) collectible->SuckObject(&player->transform());
}
