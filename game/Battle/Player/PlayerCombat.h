/*
 * Declares the targeting component and its tuning values. PlayerController calls Init, then
 * SearchEnemy from its FixedUpdate while it is enabled. Enable and Disable switch the aim circle
 * and range ring, not the search itself.
 */
#pragma once
// Finds the nearest enemy every physics step, turns the standing character toward the nearest one
// its weapon can reach and see, and fires once that target has stayed in the aim cone briefly.
#include <array>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"

class BattleGunPanel;
class AimCircle;
class CharacterAnimationPlayer;
class PlayerMovement;
enum class WeaponLayerAnimation;

class PlayerCombat : public engine::Component {
public:
    // Size of the shared hit buffer: one search returns at most 12 colliders, and the nearest
    // enemy is picked among those.
    static constexpr int _maxEnemyColliders = 12;
    // The delay must fall below this value; exactly 0 does not fire yet.
    static constexpr float ShootDelayThreshold = 0.0f;
    float globalSearchRange = 25.0f;
    float _aimDelayDuration = 0.15f;

    void Init(CharacterAnimationPlayer* animation, BattleGunPanel* battleGunPanel, AimCircle* aimCircle,
              PlayerMovement* playerMovement);
    void Enable(engine::Transform* followTransform);
    void Disable();
    void SearchEnemy(PlayerMovement& movement);
    void OnTakeDamage();

    float InitialAimDelay() const { return _initialAimDelay; }

    void OnDestroy() override;

private:
    engine::Transform* SearchInAttackRange(const glm::vec3& p, const glm::vec3& c);
    engine::Transform* FindNearestEnemy(const glm::vec3& p, int count, bool obstacleTest) const;
    void HandleNearestEnemy(PlayerMovement& movement, engine::Transform& target, const glm::vec3& dir);
    void UpdateAimAndShoot(PlayerMovement& movement, engine::Transform& target, const glm::vec3& dir);
    void StopAiming();
    void OnPlayerShoot();
    void OnChangeWeapon(WeaponLayerAnimation layerAnimation);

    engine::Handle<BattleGunPanel> _battleGunPanel;
    engine::Handle<CharacterAnimationPlayer> _animation;
    engine::Handle<AimCircle> _aimCircle;
    engine::Handle<PlayerMovement> _playerMovement;
    // Raw pointers, valid just for the search that filled them; do not read them in a later step.
    std::array<engine::Collider*, _maxEnemyColliders> _hitColliders{};
    // Seconds left before firing; it keeps falling below zero while a target is held.
    float _initialAimDelay = 0.0f;
    engine::EventToken _shootToken, _changeToken;
};
