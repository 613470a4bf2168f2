#pragma once
// Enables, disables or destroys every collider of an object and its active descendants.
#include "engine/core/Component.h"

#include <string>

namespace Drask::Global::System {

class ColliderOperations : public engine::Component {
public:
    static inline const std::string EnableCollidersMethodTitle = "Enable Colliders";
    static inline const std::string DisableCollidersMethodTitle = "Disable Colliders";
    static inline const std::string DestroyCollidersMethodTitle = "Destroy Colliders";

    void EnableColliders();
    void DisableColliders();
    void DestroyColliders();
};

}  // namespace Drask::Global::System
