/*
 * Delays a rocket's start and then flies it along the grenade's tween. Activate copies the muzzle
 * pose and the shot's parameters into a one-time frame subscription, which later calls Launch.
 * Launch fills the inherited fields, resets the visuals and starts the tween, whose update
 * callback turns the body along its path. The subscription in _disposable captures this, so it is
 * dropped whenever the rocket is reused, returned or destroyed.
 */
#include "Battle/Bullets/BulletRocket.h"
#include "Battle/Bullets/BulletFactory.h"

#include "SharedData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Observable.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

void BulletRocket::Activate(engine::Transform* bulletSpawn, const glm::vec3& targetPosition, int damage,
                            const WeaponData::RarityCharacteristics& characteristics, float radius, float flightTime,
                            const engine::AnimationCurve& animationCurve) {
    // A reused rocket may still have a launch waiting or a flight running; both are stopped so
    // that the newest request alone moves it.
    _disposable.Clear();
    updateTween.Kill();
    // The muzzle is read now: the holder may have turned away by the next frame.
    const glm::vec3 muzzle = bulletSpawn ? bulletSpawn->Position() : transform().Position();
    const glm::quat rotation = bulletSpawn ? bulletSpawn->Rotation() : glm::quat(1, 0, 0, 0);
    const int64_t requested = engine::Time::FrameCount();
    engine::Observable::EveryUpdate()
        .Where([requested](const int64_t& frame) { return frame > requested; })
        .First()
        .Subscribe([this, muzzle, rotation, targetPosition, damage, characteristics, radius, flightTime,
                    animationCurve](int64_t) {
            Launch(muzzle, rotation, targetPosition, damage, characteristics, radius, flightTime, animationCurve);
        })
        .AddTo(_disposable);
}

void BulletRocket::Launch(const glm::vec3& muzzle, const glm::quat& muzzleRotation, const glm::vec3& targetPosition,
                          int damage, const WeaponData::RarityCharacteristics& characteristics, float radius,
                          float flightTime, const engine::AnimationCurve& animationCurve) {
    baseDamage = damage;
    bulletExplosionForce = characteristics.bulletExplosionForce;
    maxThrowDistance = characteristics.range;
    maxThrowTime = flightTime;
    // Must be set before CalculateExplosionRadius runs below, because this class's override
    // returns it unchanged.
    maxExplosionRadius = radius;

    transform().SetPosition(muzzle);
    // Starting from the muzzle keeps the first heading from being measured against the end of an
    // earlier flight.
    _previousPosition = muzzle;
    if (_rotator) _rotator->SetRotation(muzzleRotation);
    gameObject().SetActive(true);
    if (_trail) {
        // Cleared after the move to the muzzle, so the trail draws no streak from the rocket's
        // former place.
        _trail->Clear();
        _trail->SetEmitting(true);
    }

    const float d = ClampedThrowDistance(glm::distance(muzzle, targetPosition));
    const float time = FlightTime(d);
    explosionRadius = CalculateExplosionRadius(d);
    ShowLandingRing(time, targetPosition);
    if (_engineParticle) _engineParticle->Play();
    if (_targetRadiusPointParticle) {
        engine::Transform& marker = _targetRadiusPointParticle->transform();
        marker.SetPosition(targetPosition - SharedData::CenterOffset);
        marker.SetLocalScale(glm::vec3(explosionRadius));
        _targetRadiusPointParticle->Clear(false);
        _targetRadiusPointParticle->Play(false);
        _targetRadiusPointParticle->Emit(1);
    }
    UpdateTween(muzzle, targetPosition, animationCurve, time);
}

void BulletRocket::UpdateTween(const glm::vec3& myPosition, const glm::vec3& targetPosition,
                               const engine::AnimationCurve& animationCurve, float flightTime) {
    BulletGrenade::UpdateTween(myPosition, targetPosition, animationCurve, flightTime);
    updateTween.OnUpdate([this] {
        const glm::vec3 current = transform().Position();
        // A step without movement has no direction to look along, so the body keeps its last
        // rotation.
        if (_rotator && current != _previousPosition) _rotator->SetRotation(engine::LookRotation(current - _previousPosition));
        _previousPosition = current;
        // The marker's particles finish where they were born.
        if (_targetRadiusPointParticle && _targetRadiusPointParticle->IsEmitting()) _targetRadiusPointParticle->Stop();
    });
}

float BulletRocket::CalculateExplosionRadius(float) { return maxExplosionRadius; }

// Dropping the waiting launch here keeps a rocket that is already back with its factory from being
// switched on again.
void BulletRocket::ReturnToFactory() {
    BulletBase::ReturnToFactory();
    _disposable.Clear();
}

void BulletRocket::OnDestroy() {
    BulletGrenade::OnDestroy();
    _disposable.Clear();
}
