#include "Battle/Player/PlayerController.h"

#include "Battle/CharacterAnimation/CharacterAnimationPlayer.h"
#include "Battle/Player/PlayerHealth.h"
#include "engine/core/GameObject.h"

void PlayerController::Init(BattleGunPanel*, Inventory*, IPlayerControls*, AimCircle*, engine::Transform*) {
    Instance = this;
}
void PlayerController::SetNewElevator(engine::Transform*) {}
void PlayerController::StartedInElevator(engine::Transform*) {}
void PlayerController::StartedInstantly() {}
void PlayerController::DisableInElevator(engine::Transform*) {}
void PlayerController::AreaTimerExtend() {}
void PlayerController::OutOfBounds() {}
bool PlayerController::IsPlayerDead() const { return false; }
glm::vec3 PlayerController::Position() const { return transform().Position(); }
CharacterAnimationPlayer* PlayerController::Animation() const { return _animation.Get(); }
PlayerHealth* PlayerController::Health() const { return _health.Get(); }
