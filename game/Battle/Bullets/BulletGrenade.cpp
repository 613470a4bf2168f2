/*
 * Carries a thrown grenade from launch to blast. Activate stores the weapon's limits, works out
 * radius and flight time from the throw distance, shows the landing ring and starts a jump tween,
 * whose completion calls Explode. Explode deals the damage, plays the effect and sound and returns
 * the grenade to its pool. The tween is the whole flight state: InFlight asks it, and killing it
 * stops the grenade without a blast.
 */
#include "Battle/Bullets/BulletGrenade.h"
#include "Battle/Bullets/BulletFactory.h"

#include <algorithm>
#include <cmath>

#include "Audio/AudioManager.h"
#include "Battle/Bullets/AreaBulletMask.h"
#include "Battle/Bullets/IDamageable.h"
#include "ObjectPooler.h"
#include "SharedData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace {
// Size of the stack array in Blast, and so the upper limit for _maxEnemyColliders, whatever value
// that holds.
constexpr int MaxCollidersBuffer = 32;
}

void BulletGrenade::Initialize(BulletFactory* factory, ItemType type) {
    BulletBase::Initialize(factory, type);
    isExplosion = true;
    // Taken once from the object's layer, so the layer must be set before the factory calls this;
    // a later change isn't picked up.
    iDamageableLayerMask = AreaBulletMask::ForLayer(gameObject(), iDamageableLayerMask);
}

// The upper bound counts only if it lies above the lower: with 3 and 8 a throw of 10 gives 8, but
// with 3 and 2 it stays 10.
float BulletGrenade::ClampedThrowDistance(float distance) const {
    float d = std::max(distance, minThrowDistance);
    if (maxThrowDistance > minThrowDistance) d = std::min(d, maxThrowDistance);
    return d;
}

float BulletGrenade::ThrowFraction(float throwDistance) const {
    const float span = maxThrowDistance - minThrowDistance;
    if (!(span > 0.0f)) return 1.0f;
    const float t = (throwDistance - minThrowDistance) / span;
    if (!(t > 0.0f)) return 0.0f;
    return std::min(t, 1.0f);
}

float BulletGrenade::FlightTime(float throwDistance) const {
    return minThrowTime + (maxThrowTime - minThrowTime) * ThrowFraction(throwDistance);
}

float BulletGrenade::CalculateExplosionRadius(float throwDistance) {
    return minExplosionRadius + (maxExplosionRadius - minExplosionRadius) * ThrowFraction(throwDistance);
}

void BulletGrenade::Activate(engine::Transform* bulletSpawn, const glm::vec3& targetPosition, int damage,
                             const WeaponData::RarityCharacteristics& characteristics, float radius, float flightTime,
                             const engine::AnimationCurve& animationCurve) {
    bulletExplosionForce = characteristics.bulletExplosionForce;
    baseDamage = damage;
    // These limits must be stored before the calculations below, which read them. The minimum
    // values stay as the grenade has them.
    maxExplosionRadius = radius;
    maxThrowTime = flightTime;
    maxThrowDistance = characteristics.range;

    const glm::vec3 muzzle = bulletSpawn ? bulletSpawn->Position() : transform().Position();
    // A jump still running from before would go on moving the grenade and end in a blast of its
    // own.
    updateTween.Kill();
    transform().SetPosition(muzzle);
    gameObject().SetActive(true);
    if (_trail) {
        _trail->Clear();
        _trail->SetEmitting(true);
    }

    const float d = ClampedThrowDistance(glm::distance(muzzle, targetPosition));
    // Set before ShowLandingRing, which sizes the ring from this field.
    explosionRadius = CalculateExplosionRadius(d);
    const float time = FlightTime(d);
    ShowLandingRing(time, targetPosition);
    UpdateTween(muzzle, targetPosition, animationCurve, time);
}

void BulletGrenade::ShowLandingRing(float flightTime, const glm::vec3& targetPosition) {
    if (!_radiusParticleSystem) return;
    _radiusParticleSystem->startLifetime = engine::FloatRange(flightTime);
    // The size is a diameter: a radius of 1.5 gives 3.
    _radiusParticleSystem->startSize = engine::FloatRange(2.0f * explosionRadius);
    _radiusParticleSystem->transform().SetPosition(targetPosition - SharedData::CenterOffset);
    // The ring holds one particle, so an old one has to go before Emit can add the new one.
    _radiusParticleSystem->Clear(false);
    _radiusParticleSystem->Play(false);
    // Born now, where it stands: it stays on the ground while the grenade flies on.
    _radiusParticleSystem->Emit(1);
}

void BulletGrenade::UpdateTween(const glm::vec3& myPosition, const glm::vec3& targetPosition,
                                const engine::AnimationCurve& animationCurve, float flightTime) {
    // The arc's height grows with the distance: 6 units at the default multiplier of 0.5 give 3.
    const float jumpPower = glm::distance(myPosition, targetPosition) * throwHeightMultiplier;
    updateTween = engine::Tween::Jump(transform(), targetPosition, jumpPower, 1, flightTime);
    if (animationCurve.Empty())
        updateTween.SetEase(engine::Ease::Linear);
    else
        updateTween.SetEase(animationCurve);
    updateTween.SetLink(gameObject()).OnComplete([this, targetPosition] { Explode(targetPosition); });
}

void BulletGrenade::Blast(const glm::vec3& point, float radius) {
    engine::Collider* found[MaxCollidersBuffer];
    const int capacity = std::clamp(_maxEnemyColliders, 0, MaxCollidersBuffer);
    const int n = engine::Physics::OverlapSphereNonAlloc(point, radius, found, capacity,
                                                         static_cast<uint32_t>(iDamageableLayerMask));
    int d = 0;
    bool critical = false;
    RollHit(d, critical);
    for (int i = 0; i < n; ++i) {
        if (IDamageable* target = found[i]->gameObject().GetComponent<IDamageable>())
            target->TakeDamage(d, critical, this);
    }
}

void BulletGrenade::Explode(const glm::vec3& explosionPoint) {
    Blast(explosionPoint, explosionRadius);
    if (ObjectPooler* pooler = ObjectPooler::instance.Get()) {
        if (engine::GameObject* effect =
                pooler->SpawnFromPool(ObjectPooler::ExplosionGrenade, explosionPoint, glm::quat(1, 0, 0, 0)))
        {
            effect->transform().SetLocalScale(glm::vec3(explosionRadius));
            // A ring object may still be showing its last blast: start it over.
            for (auto* p : effect->GetComponentsInChildren<engine::ParticleSystem>()) {
                p->Stop(false, engine::StopBehavior::StopEmittingAndClear);
                p->Play(false);
            }
        }
    }
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(Sound::Explosion, false);
    // Activate turns emission on again for the next throw.
    if (_trail) _trail->SetEmitting(false);
    ReturnToFactory();
}

void BulletGrenade::OnDestroy() {
    // A grenade destroyed in flight never lands, so it never blasts.
    updateTween.Kill();
}
