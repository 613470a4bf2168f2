/*
 * Ties the character's components together and moves it between its states: playing, riding an
 * elevator, timed out and dead. Init hands each component its partners and then subscribes to
 * health and global battle events. While enabled, FixedUpdate runs movement, combat and camera in
 * that order. The state methods combine Enable or Disable, which cover movement and camera, with
 * the health flags and, for some states, the combat display. Component handles are checked at each
 * use, so a missing part is skipped.
 */
#include "Battle/Player/PlayerController.h"

#include "Battle/BattleGunPanel.h"
#include "Battle/BattleTextDisplayer.h"
#include "Battle/CharacterAnimation/CharacterAnimationPlayer.h"
#include "Battle/Enemy/Ragdoll.h"
#include "Battle/FlashHitEffect.h"
#include "Battle/Helpers/HealthCalculator.h"
#include "Battle/Player/PlayerCamera.h"
#include "Battle/Player/PlayerCombat.h"
#include "Battle/Player/PlayerHealth.h"
#include "Battle/Player/PlayerMovement.h"
#include "Battle/Player/PlayerSkinViewer.h"
#include "GlobalEventManager.h"
#include "Lobby/Inventory.h"
#include "Range/AimCircle.h"
#include "Vibration.h"
#include "engine/core/GameObject.h"

#include <nlohmann/json.hpp>

// No instance counts as dead, so callers need no separate null check.
bool PlayerController::IsInstanceDead() {
    PlayerController* player = Instance.Get();
    return !player || player->IsPlayerDead();
}

void PlayerController::Init(BattleGunPanel* battleGunPanel, Inventory* inventory, IPlayerControls* iPlayerControls,
                            AimCircle* aimCircle, engine::Transform* defaultParent) {
    Instance = this;
    _inventory = inventory;
    _defaultParent = defaultParent ? &defaultParent->gameObject() : nullptr;
    PlayerMovement* movement = _movement.Get();
    if (movement) movement->Init(_animation.Get(), iPlayerControls);
    if (PlayerCombat* combat = _combat.Get()) combat->Init(_animation.Get(), battleGunPanel, aimCircle, movement);
    if (PlayerCamera* camera = _camera.Get()) camera->Init();
    if (FlashHitEffect* flash = _hitEffect.Get()) {
        Ragdoll* ragdoll = _ragdoll.Get();
        // The flash uses the ragdoll's renderer list; without a ragdoll it gets an empty one.
        flash->Init(ragdoll ? ragdoll->SkinnedMeshRenderers() : std::vector<engine::Handle<engine::MeshRenderer>>{});
    }
    // Without an inventory the maximum is worked out from default ItemStats.
    if (PlayerHealth* health = _health.Get())
        health->SetMaxValue(HealthCalculator::CalculatePlayerHealth(inventory ? inventory->TotalStatsWithStrongWeapon()
                                                                              : ItemStats()));
    if (PlayerSkinViewer* skins = _skinViewer.Get(); skins && inventory) skins->UpdateSkins(*inventory);
    // Last, so that no event reaches the character before its parts are set up.
    Subscribe();
}

void PlayerController::Subscribe() {
    // Makes repeated calls harmless: a second Init does not register the listeners twice, which
    // would run Die or OnTakeDamage twice for one event.
    if (_subscribed) return;
    _subscribed = true;
    if (PlayerHealth* health = _health.Get()) {
        health->OnDie.AddListener(this, &PlayerController::Die);
        health->OnTakeDamage.AddListener(this, &PlayerController::OnTakeDamage);
    }
    GlobalEventManager::OnVictorySubArea.AddListener(this, &PlayerController::OnVictorySubArea);
    GlobalEventManager::OnVictory.AddListener(this, &PlayerController::OnVictory);
    GlobalEventManager::OnAreaTimerTimedOut.AddListener(this, &PlayerController::AreaTimerTimedOut);
}

void PlayerController::Unsubscribe() {
    // Die unsubscribes and OnDestroy does so again later; the flag turns the second call into a
    // no-op.
    if (!_subscribed) return;
    _subscribed = false;
    if (PlayerHealth* health = _health.Get()) {
        health->OnDie.RemoveListener(this, &PlayerController::Die);
        health->OnTakeDamage.RemoveListener(this, &PlayerController::OnTakeDamage);
    }
    GlobalEventManager::OnVictorySubArea.RemoveListener(this, &PlayerController::OnVictorySubArea);
    GlobalEventManager::OnVictory.RemoveListener(this, &PlayerController::OnVictory);
    GlobalEventManager::OnAreaTimerTimedOut.RemoveListener(this, &PlayerController::AreaTimerTimedOut);
}

void PlayerController::OnDestroy() { Unsubscribe(); }

void PlayerController::FixedUpdate() {
    if (!_isEnable) return;
    PlayerMovement* movement = _movement.Get();
    if (!movement) return;
    // Movement goes first, so the search and the camera work with this step's move vector.
    movement->PhysicsMovement();
    if (PlayerCombat* combat = _combat.Get()) combat->SearchEnemy(*movement);
    if (PlayerCamera* camera = _camera.Get()) camera->Following(movement->LastNormalizedMoveVector());
}

void PlayerController::Enable() {
    _isEnable = true;
    if (PlayerMovement* movement = _movement.Get()) movement->ControlEnable();
    if (PlayerCamera* camera = _camera.Get()) camera->Follow();
}

void PlayerController::Disable() {
    _isEnable = false;
    if (PlayerMovement* movement = _movement.Get()) movement->ControlDisable();
    if (PlayerCamera* camera = _camera.Get()) camera->UnFollow();
}

void PlayerController::StartedInstantly() {
    engine::GameObject* parent = _defaultParent.Get();
    // Leaves the cabin for the default parent, or for the scene root if there is none, and keeps
    // its world position.
    transform().SetParent(parent ? &parent->transform() : nullptr, true);
    if (PlayerCombat* combat = _combat.Get()) combat->Enable(&transform());
    if (PlayerHealth* health = _health.Get()) {
        // Both flags are cleared before Enable, so the character is neither in the cabin nor dead
        // when control returns.
        health->SetInCabin(false);
        health->SetIsDead(false);
    }
    Enable();
}

void PlayerController::StartedInElevator(engine::Transform* rootElevator) {
    // Moved to the elevator before being parented, since the parenting keeps the world position. A
    // null elevator skips both steps but still disables the character.
    if (rootElevator) transform().SetPosition(rootElevator->Position());
    DisableInElevator(rootElevator);
}

void PlayerController::DisableInElevator(engine::Transform* cabin) {
    Disable();
    if (PlayerCamera* camera = _camera.Get()) camera->UnFollow();
    if (cabin) transform().SetParent(cabin, true);
    if (PlayerCombat* combat = _combat.Get()) combat->Disable();
    // A bullet still in flight must not reach a character the cabin carries.
    if (PlayerHealth* health = _health.Get()) health->SetInCabin(true);
}

void PlayerController::SetNewElevator(engine::Transform* elevatorTransform) {
    if (PlayerCamera* camera = _camera.Get()) camera->SetElevator(elevatorTransform);
}

// Reverses AreaTimerTimedOut: control comes back and the dead flag is cleared. Neither of the two
// touches the combat display or the subscriptions, so a later timeout is still heard.
void PlayerController::AreaTimerExtend() {
    Enable();
    if (PlayerHealth* health = _health.Get()) health->SetIsDead(false);
}

void PlayerController::AreaTimerTimedOut() {
    Disable();
    if (PlayerHealth* health = _health.Get()) health->SetIsDead(true);
}

void PlayerController::OutOfBounds() {
    if (PlayerMovement* movement = _movement.Get()) movement->TeleportInDefaultPosition();
}

// A character without a health component is reported as dead.
bool PlayerController::IsPlayerDead() const {
    PlayerHealth* health = _health.Get();
    return !health || health->IsDead();
}

engine::Transform* PlayerController::GunsRoot() const {
    engine::GameObject* go = _gunsRoot.Get();
    return go ? &go->transform() : nullptr;
}

engine::Collider* PlayerController::HealthCollider() const {
    PlayerHealth* health = _health.Get();
    return health ? health->SelfCollider() : nullptr;
}

CharacterAnimationPlayer* PlayerController::Animation() const { return _animation.Get(); }
PlayerHealth* PlayerController::Health() const { return _health.Get(); }

glm::vec3 PlayerController::Position() const { return transform().Position(); }

void PlayerController::OnTakeDamage(int damage, bool critical) {
    BattleTextDisplayer::DisplayDamageTextInWorld(Position(), damage, critical);
    if (PlayerCombat* combat = _combat.Get()) combat->OnTakeDamage();
    if (FlashHitEffect* flash = _hitEffect.Get()) flash->Show();
    Vibration::VibratePeek();
}

void PlayerController::Die(IBullet* iBullet) {
    // Comes first so that a further hit, a victory or a timeout no longer reaches the dead
    // character. Only Init subscribes again.
    Unsubscribe();
    Disable();
    if (PlayerCamera* camera = _camera.Get()) camera->UnFollow();
    if (PlayerCombat* combat = _combat.Get()) combat->Disable();
    // The ragdoll takes over after control, camera and combat are off, and it receives the bullet
    // that killed the character.
    if (Ragdoll* ragdoll = _ragdoll.Get()) ragdoll->Activate(_animation.Get(), iBullet);
    // Sent last, so listeners find the character already switched off.
    GlobalEventManager::PlayerKilled();
}

void PlayerController::OnVictorySubArea() {
    if (PlayerHealth* health = _health.Get()) health->ChechHealthForQuestWithoutDamage();
}

void PlayerController::OnVictory() {
    if (PlayerHealth* health = _health.Get()) health->CheckHealthForQuestWithLowHealth();
}

void PlayerController::Describe(nlohmann::ordered_json& description) const { description["dead"] = IsPlayerDead(); }
