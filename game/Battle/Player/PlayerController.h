#pragma once
// The root of the player character: hands the shared services to its parts, runs movement,
// combat and camera on every physics step while play is on, and moves the character between its
// states (created, in a cabin, playing, timed out, dead). The one way in for the rest of the game.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Inspectable.h"
#include "engine/physics/Collider.h"

class AimCircle;
class BattleGunPanel;
class CharacterAnimationPlayer;
class FlashHitEffect;
class IBullet;
class Inventory;
class IPlayerControls;
class PlayerCamera;
class PlayerCombat;
class PlayerHealth;
class PlayerMovement;
class PlayerSkinViewer;
class Ragdoll;

class PlayerController : public engine::Component, public engine::Inspectable {
public:
    // The current character; set by Init and never cleared. Empty or destroyed reads as dead.
    static inline engine::Handle<PlayerController> Instance;
    static bool IsInstanceDead();
    // The dead flag.
    void Describe(nlohmann::ordered_json& description) const override;

    engine::Handle<PlayerMovement> _movement;
    engine::Handle<PlayerHealth> _health;
    engine::Handle<PlayerCombat> _combat;
    engine::Handle<PlayerCamera> _camera;
    engine::Handle<CharacterAnimationPlayer> _animation;
    engine::Handle<PlayerSkinViewer> _skinViewer;
    engine::Handle<Ragdoll> _ragdoll;
    engine::Handle<FlashHitEffect> _hitEffect;
    engine::Handle<engine::GameObject> _gunsRoot;

    void Init(BattleGunPanel* battleGunPanel, Inventory* inventory, IPlayerControls* iPlayerControls,
              AimCircle* aimCircle, engine::Transform* defaultParent);
    void SetNewElevator(engine::Transform* elevatorTransform);
    void StartedInElevator(engine::Transform* rootElevator);
    void StartedInstantly();
    void DisableInElevator(engine::Transform* cabin);
    void AreaTimerExtend();
    void OutOfBounds();
    bool IsPlayerDead() const;

    engine::Transform* GunsRoot() const;
    engine::Collider* HealthCollider() const;
    glm::vec3 Position() const;
    CharacterAnimationPlayer* Animation() const;
    PlayerHealth* Health() const;
    bool IsEnable() const { return _isEnable; }

    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void Enable();
    void Disable();
    void Subscribe();
    void Unsubscribe();
    void Die(IBullet* iBullet);
    void OnTakeDamage(int damage, bool critical);
    void OnVictorySubArea();
    void OnVictory();
    void AreaTimerTimedOut();

    bool _isEnable = false;
    engine::Handle<Inventory> _inventory;
    engine::Handle<engine::GameObject> _defaultParent;
    bool _subscribed = false;
};
