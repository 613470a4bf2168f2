/*
 * Decides whether a cleared sub-area gets a medkit station and places it at the given spawn point,
 * returning null when a condition fails.
 */
#include "Battle/BattleInteractItems.h"

#include "Battle/Player/PlayerController.h"
#include "Battle/Player/PlayerHealth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

engine::GameObject* BattleInteractItems::SpawnMedkit(engine::Transform* bossSpawnPoint, bool isBoss,
                                                     int currentSubAreaIndex, int maxSubAreaIndex) {
    // With 3 sub-areas, indices 0 and 1 pass, and 2, the last, does not.
    if (currentSubAreaIndex + 1 >= maxSubAreaIndex || isBoss) return nullptr;
    PlayerController* player = PlayerController::Instance.Get();
    PlayerHealth* health = player ? player->Health() : nullptr;
    if (!health || health->IsFullHealth()) return nullptr;
    if (!bossSpawnPoint) {
        engine::Log::Error("BattleInteractItems.SpawnMedkit: the sub-area has no spawn point; no station is placed.");
        return nullptr;
    }
    engine::GameObject* station = GetScene().Instantiate(_medkitInteract, bossSpawnPoint);
    // The spawn point is the parent; the identity rotation keeps the station from taking over its
    // turn.
    if (station) station->transform().SetPositionAndRotation(bossSpawnPoint->Position(), glm::quat(1, 0, 0, 0));
    return station;
}
