/*
 * Runs the character's targeting, aiming and firing. SearchEnemy does a wide sphere search and
 * then one at the weapon's range, both through the same collider buffer, and passes the result to
 * the aim circle. A character that stands still is turned to the target, and the gun panel is
 * asked to shoot once the aim delay has run down. Shots and weapon changes come back from the
 * panel as events and drive the animation.
 */
#include "Battle/Player/PlayerCombat.h"

#include <limits>

#include "Battle/BattleGunPanel.h"
#include "Battle/CharacterAnimation/CharacterAnimationPlayer.h"
#include "Battle/Player/PlayerMovement.h"
#include "Range/AimCircle.h"
#include "SharedData.h"
#include "Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

void PlayerCombat::Init(CharacterAnimationPlayer* animation, BattleGunPanel* battleGunPanel, AimCircle* aimCircle,
                        PlayerMovement* playerMovement) {
    // Call once per character: the tokens hold one registration each, and OnDestroy removes just
    // those.
    _hitColliders.fill(nullptr);
    _animation = animation;
    _battleGunPanel = battleGunPanel;
    _aimCircle = aimCircle;
    _playerMovement = playerMovement;
    if (animation) animation->SetAnimatorController(WeaponLayerAnimation::Base);
    if (!battleGunPanel) return;
    // The listeners capture a handle instead of this, so an event that arrives after the character
    // is gone does nothing.
    engine::Handle<PlayerCombat> self(this);
    _shootToken = battleGunPanel->OnShoot.AddListener([self] {
        if (PlayerCombat* c = self.Get()) c->OnPlayerShoot();
    });
    _changeToken = battleGunPanel->OnChangeWeapon.AddListener([self](WeaponLayerAnimation layer) {
        if (PlayerCombat* c = self.Get()) c->OnChangeWeapon(layer);
    });
}

void PlayerCombat::OnDestroy() {
    if (AimCircle* circle = _aimCircle.Get()) circle->Stop();
    // The panel outlives the character.
    if (BattleGunPanel* panel = _battleGunPanel.Get()) {
        panel->OnShoot.RemoveListener(_shootToken);
        panel->OnChangeWeapon.RemoveListener(_changeToken);
    }
}

void PlayerCombat::Enable(engine::Transform* followTransform) {
    if (AimCircle* circle = _aimCircle.Get()) circle->Play();
    if (BattleGunPanel* panel = _battleGunPanel.Get())
        if (RangeDrawer* ring = panel->Drawer()) ring->Enable(followTransform);
}

void PlayerCombat::Disable() {
    if (AimCircle* circle = _aimCircle.Get()) circle->Stop();
    if (BattleGunPanel* panel = _battleGunPanel.Get())
        if (RangeDrawer* ring = panel->Drawer()) ring->Disable();
}

void PlayerCombat::OnTakeDamage() {
    if (BattleGunPanel* panel = _battleGunPanel.Get()) panel->ScreenDamageIndicationPlay();
}

void PlayerCombat::SearchEnemy(PlayerMovement& movement) {
    glm::vec3 p = transform().Position();
    glm::vec3 c = p + SharedData::CenterOffset;
    int n = engine::Physics::OverlapSphereNonAlloc(c, globalSearchRange, _hitColliders.data(), _maxEnemyColliders,
                                                   uint32_t(SharedData::EnemyLayerMask));
    // This search ignores obstacles and serves to point the circle at an enemy that cannot be shot
    // yet. The second search overwrites the buffer, but wide is a transform pointer and is not
    // affected.
    engine::Transform* wide = FindNearestEnemy(p, n, false);
    AimCircle* circle = _aimCircle.Get();
    if (!wide) {
        StopAiming();
        if (circle) circle->SetTargetAndColor(nullptr, false);
        return;
    }
    engine::Transform* target = SearchInAttackRange(p, c);
    if (!target) {
        StopAiming();
        if (circle) circle->SetTargetAndColor(wide, false);
        return;
    }
    // While the player steers, aiming stops and the delay starts over, yet the circle still marks
    // the reachable target.
    if (movement.IsControls()) {
        StopAiming();
    } else {
        glm::vec3 dir = (target->Position() + SharedData::CenterOffset) - c;
        HandleNearestEnemy(movement, *target, dir);
        // Lowered after the shot check. With steps of 0.02 and a fresh delay of 0.15, the checks
        // see 0.15, 0.13 and so on down to -0.01, so the ninth one fires.
        _initialAimDelay -= engine::Time::DeltaTime();
    }
    if (circle) circle->SetTargetAndColor(target, true);
}

engine::Transform* PlayerCombat::SearchInAttackRange(const glm::vec3& p, const glm::vec3& c) {
    BattleGunPanel* panel = _battleGunPanel.Get();
    // Without a gun panel the range is 0.
    float range = panel ? panel->ActiveRange() : 0.0f;
    int m = engine::Physics::OverlapSphereNonAlloc(c, range, _hitColliders.data(), _maxEnemyColliders,
                                                   uint32_t(SharedData::EnemyLayerMask));
    CharacterAnimationPlayer* animation = _animation.Get();
    // A thrown grenade flies over cover.
    bool obstacleTest = !(animation && animation->CurrentLayer() == WeaponLayerAnimation::Grenade);
    return FindNearestEnemy(p, m, obstacleTest);
}

// Reads the first count entries of the buffer, so it must follow the overlap call that filled
// them. Distance runs from p to the collider's transform, not to its surface. On equal distances
// the earlier entry wins, and null means no candidate passed.
engine::Transform* PlayerCombat::FindNearestEnemy(const glm::vec3& p, int count, bool obstacleTest) const {
    engine::Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        engine::Collider* collider = _hitColliders[size_t(i)];
        if (!collider) continue;
        engine::Transform& t = collider->transform();
        glm::vec3 position = t.Position();
        float d = glm::distance(p, position);
        // A candidate no nearer than the best cannot win: its ray is not needed.
        if (d >= bestDistance) continue;
        // Tested last because it casts a ray; a blocked candidate leaves the best one unchanged.
        if (obstacleTest && Utils::RaycastObstacleBetweenTargets(p, position, d, true)) continue;
        {
            bestDistance = d;
            best = &t;
        }
    }
    return best;
}

void PlayerCombat::HandleNearestEnemy(PlayerMovement& movement, engine::Transform& target, const glm::vec3& dir) {
    movement.SetCombatVector(dir);
    UpdateAimAndShoot(movement, target, dir);
}

void PlayerCombat::UpdateAimAndShoot(PlayerMovement& movement, engine::Transform& target, const glm::vec3& dir) {
    engine::Transform* rotator = movement.Rotator();
    glm::vec3 forward = rotator ? rotator->Forward() : transform().Forward();
    if (!Utils::IsTargetInHorizontalFieldOfView(forward, dir, SharedData::AimFieldOfViewAngle)) {
        // Leaving the aim cone restarts the wait, so turning toward a target does not count as
        // aiming at it.
        _initialAimDelay = _aimDelayDuration;
        return;
    }
    if (CharacterAnimationPlayer* animation = _animation.Get()) animation->Aim(dir, false);
    if (_initialAimDelay < ShootDelayThreshold)
        if (BattleGunPanel* panel = _battleGunPanel.Get()) panel->Shoot(target.Position() + SharedData::CenterOffset);
}

// Shared exit for no enemy, none in reach, and a steering player. Changing straight from one
// target to another does not pass through here, so the delay carries on if the new one is already
// in the cone.
void PlayerCombat::StopAiming() {
    if (BattleGunPanel* panel = _battleGunPanel.Get()) panel->StopShoot();
    if (CharacterAnimationPlayer* animation = _animation.Get()) animation->StopAim();
    _initialAimDelay = _aimDelayDuration;
}

void PlayerCombat::OnPlayerShoot() {
    if (CharacterAnimationPlayer* animation = _animation.Get()) animation->Shoot();
}

void PlayerCombat::OnChangeWeapon(WeaponLayerAnimation layerAnimation) {
    if (CharacterAnimationPlayer* animation = _animation.Get()) animation->SetAnimatorController(layerAnimation);
}
