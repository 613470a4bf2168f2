/*
 * Runs one shot of a pooled bullet from request to return. Activate marks it in flight and waits a
 * frame, Launch aims it, shortens its reach to the nearest obstacle and starts FlightStep on the
 * updates, and a touch or the end of the reach leads to ReturnToFactory. Both subscriptions live
 * in _disposable, so clearing it cancels a pending launch as well as a running flight.
 */
#include "Battle/Bullets/Bullet.h"

#include "Battle/Bullets/IDamageable.h"
#include "SharedData.h"
#include "Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Observable.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

void Bullet::Activate(engine::Transform* bulletSpawn, const glm::vec3& targetPoint, int damage,
                      const WeaponData::RarityCharacteristics& characteristics, bool randomZOffset) {
    // Drops whatever an earlier shot left subscribed, so two flights can't run on one bullet.
    _disposable.Clear();
    _inFlight = true;
    // The muzzle is read at launch, a frame later; the weapon may be gone by then.
    engine::Handle<engine::GameObject> spawn(bulletSpawn ? &bulletSpawn->gameObject() : nullptr);
    const glm::vec3 fallback = bulletSpawn ? bulletSpawn->Position() : transform().Position();
    const int64_t requested = engine::Time::FrameCount();
    // Ticks of the requesting frame are filtered out: a request in frame 100 launches in frame 101
    // at the earliest.
    engine::Observable::EveryUpdate()
        .Where([requested](const int64_t&) { return engine::Time::FrameCount() > requested; })
        .Take(1)
        .Subscribe([this, spawn, fallback, targetPoint, damage, characteristics, randomZOffset](int64_t) {
            engine::GameObject* s = spawn.Get();
            Launch(s ? s->transform().Position() : fallback, targetPoint, damage, characteristics, randomZOffset);
        })
        .AddTo(_disposable);
}

void Bullet::Launch(const glm::vec3& muzzle, const glm::vec3& targetPoint, int damage,
                    const WeaponData::RarityCharacteristics& characteristics, bool randomZOffset) {
    bulletExplosionForce = characteristics.bulletExplosionForce;
    baseDamage = damage;
    _maxDistance = characteristics.bulletMaxDistance;
    _speed = characteristics.bulletSpeed;
    _distanceTraveled = 0.0f;
    const float zOffset = randomZOffset ? engine::Random::Range(-0.25f, 0.1f) : 0.0f;
    glm::vec3 position = muzzle;
    position.z += zOffset;
    transform().SetPosition(position);
    // With the target exactly at the start there is no direction to look along, so the old
    // rotation stays.
    if (position != targetPoint) transform().SetRotation(Utils::LookRotation(targetPoint - position, glm::vec3(0, 1, 0)));

    // A reach of 20 with a wall 7 ahead becomes 7. The ray starts at the muzzle itself, without
    // the z offset.
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(muzzle, transform().Forward(), hit, _maxDistance,
                                 static_cast<uint32_t>(SharedData::ObstacleLayerMask),
                                 engine::QueryTriggerInteraction::Ignore) &&
        hit.distance < _maxDistance)
        _maxDistance = hit.distance;

    // Shown only once it stands at the muzzle; the trail is cleared after the move so that it
    // draws no streak from the old place.
    gameObject().SetActive(true);
    if (_trail) _trail->Clear();
    if (_particle) _particle->Play();
    engine::Observable::EveryUpdate().Subscribe([this](int64_t) { FlightStep(); }).AddTo(_disposable);
}

// The reach is tested after the move, so the bullet can overshoot by up to one step: with a reach
// of 7 and steps of 3 it returns at 9.
void Bullet::FlightStep() {
    const float step = _speed * engine::Time::DeltaTime();
    transform().Translate(transform().Forward() * step);
    _distanceTraveled += step;
    if (_maxDistance <= _distanceTraveled) ReturnToFactory();
}

void Bullet::ReturnToFactory() {
    // A second contact in the same step, or a touch in the frame the reach ends, must not queue
    // the bullet twice.
    if (!_inFlight) return;
    _inFlight = false;
    BulletBase::ReturnToFactory();
    _disposable.Clear();
}

void Bullet::OnTriggerEnter(engine::Collider& other) {
    if (!_inFlight) return;
    if (IDamageable* target = other.gameObject().GetComponent<IDamageable>()) ApplyHit(*target);
    ReturnToFactory();  // a bullet never passes through anything it touches
}

void Bullet::OnDestroy() { _disposable.Clear(); }
