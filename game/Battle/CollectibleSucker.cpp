/*
 * Builds a sphere trigger parented to the character and passes the character's transform to
 * pickups that enter it, which start their own flight from there.
 */
#include "Battle/CollectibleSucker.h"

#include "Battle/ICollectible.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/SphereCollider.h"

void CollectibleSucker::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* player = _player.Get();
    if (!player) return;
    // The lookup goes through ICollectible, so a collider whose object has no such component is
    // ignored.
    if (auto* collectible = other.gameObject().GetComponent<ICollectible>()) collectible->SuckObject(&player->transform());
}

CollectibleSucker* CollectibleSucker::AddTo(engine::Scene& scene, engine::GameObject& character) {
    engine::GameObject* go = scene.CreateGameObject("CollectibleSucker", &character.transform());
    int layer = engine::PhysicsLayers::NameToLayer("PickupSucker");
    // A negative lookup result means the name is unknown; layer 19 is used then.
    go->SetLayer(layer >= 0 ? layer : 19);
    go->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    auto* trigger = go->AddComponent<engine::SphereCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(Radius);
    auto* sucker = go->AddComponent<CollectibleSucker>();
    sucker->_player = &character;
    return sucker;
}
