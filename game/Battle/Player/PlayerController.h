#pragma once
// Stub for the owner to fill: the root of the player character, as the battle run calls it.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

class AimCircle;
class BattleGunPanel;
class CharacterAnimationPlayer;
class Inventory;
class IPlayerControls;
class PlayerHealth;

class PlayerController : public engine::Component {
public:
    // The current character; set by Init and never cleared. Empty or destroyed reads as dead.
    static inline engine::Handle<PlayerController> Instance;

    engine::Handle<PlayerHealth> _health;
    engine::Handle<CharacterAnimationPlayer> _animation;
    engine::Handle<engine::Collider> _healthCollider;

    void Init(BattleGunPanel* battleGunPanel, Inventory* inventory, IPlayerControls* iPlayerControls,
              AimCircle* aimCircle, engine::Transform* defaultParent);
    void SetNewElevator(engine::Transform* elevatorTransform);
    void StartedInElevator(engine::Transform* rootElevator);
    void StartedInstantly();
    void DisableInElevator(engine::Transform* cabin);
    void AreaTimerExtend();
    void OutOfBounds();
    bool IsPlayerDead() const;

    engine::Collider* HealthCollider() const { return _healthCollider.Get(); }
    glm::vec3 Position() const;
    CharacterAnimationPlayer* Animation() const;
    PlayerHealth* Health() const;
};
