#include "Battle/OutOfBoundsProtector.h"

#include "Battle/Player/PlayerController.h"
#include "Battle/PlayerTriggerFilter.h"

void OutOfBoundsProtector::OnTriggerEnter(engine::Collider& other) {
    // Pickups, casings and ragdoll parts fall here too; only the live character is brought back.
    if (PlayerController* player = PlayerTriggerFilter::PlayerOf(other)) player->OutOfBounds();
}
