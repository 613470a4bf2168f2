#pragma once
// Places the medkit station after a cleared ordinary sub-area that is not the last, while the
// character is hurt.
#include <string>

#include "engine/core/Component.h"

class BattleInteractItems : public engine::Component {
public:
    std::string _medkitInteract = "Interact/Medkit";

    // The station made, or null.
    engine::GameObject* SpawnMedkit(engine::Transform* bossSpawnPoint, bool isBoss, int currentSubAreaIndex,
                                    int maxSubAreaIndex);
};
