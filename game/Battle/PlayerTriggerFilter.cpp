/*
 * Tells whether a collider belongs to the live player character.
 */
#include "Battle/PlayerTriggerFilter.h"

#include "Battle/Player/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsLayers.h"

PlayerController* PlayerTriggerFilter::PlayerOf(const engine::Collider& collider) {
    PlayerController* player = PlayerController::Instance.Get();
    if (!player) return nullptr;
    const int playerLayer = engine::PhysicsLayers::NameToLayer("Player");
    if (collider.gameObject().Layer() != playerLayer) return nullptr;
    // The layer alone does not settle it: an object on that layer outside the live character's
    // hierarchy is refused.
    if (!collider.transform().IsChildOf(player->transform())) return nullptr;
    return player;
}
