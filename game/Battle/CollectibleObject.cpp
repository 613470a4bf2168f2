/*
 * Carries a pickup from its burst to the player's tally. Spawn throws it out with a physics
 * impulse, SuckObject takes it from physics and subscribes Fly, and Fly chases the player frame by
 * frame. On arrival a short scale and move sequence plays, and its completion calls Collect, which
 * credits the item and destroys the object. The _sucked and _collected flags keep these stages
 * from running twice.
 */
#include "Battle/CollectibleObject.h"

#include "Battle/CollectibleInventory.h"
#include "SharedData.h"
#include "engine/core/FrameStreams.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

void CollectibleObject::Spawn(const glm::vec3& enemyPosition) {
    glm::vec3 u = engine::Random::OnUnitSphere();
    float r = engine::Random::Range(0.0f, _spawnRadius);
    // Never below the centre height, so the burst does not start inside the floor.
    glm::vec3 position = enemyPosition + SharedData::CenterOffset + glm::vec3(u.x, std::abs(u.y), u.z) * r;
    float yaw = engine::Random::Range(0.0f, 360.0f);
    transform().SetPositionAndRotation(position, glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
    // Measured from the unraised enemy position, so CenterOffset adds to the push; even with r at
    // 0 the direction is that of the offset.
    glm::vec3 d = position - enemyPosition;
    float length = glm::length(d);
    glm::vec3 direction = length < 0.00001f ? glm::vec3(0.0f) : d / length;
    float strength = engine::Random::Range(2.5f, 5.0f);
    if (auto* body = _rigidbody.Get()) body->AddForce(direction * strength, engine::ForceMode::Impulse);
    if (auto* p = _particle.Get()) p->Play();
    if (_collectibleType == CollectibleType::Keys)
        if (auto* rotator = _rotator.Get())
            _sequence = engine::Tween::RotateLocal(rotator->transform(), glm::vec3(0, 360, 0), 2.0f,
                                                   engine::RotateMode::FastBeyond360)
                            .SetRelative()
                            .SetEase(engine::Ease::Linear)
                            .SetLoops(-1, engine::LoopType::Incremental)
                            .SetLink(*rotator);
}

void CollectibleObject::SuckObject(engine::Transform* playerTransform) {
    if (_sucked || !playerTransform) return;
    _sucked = true;
    _disposable.Dispose();
    _target = engine::Handle<engine::GameObject>(&playerTransform->gameObject());
    // Collider and dynamics go off first, because collisions and gravity would fight the positions
    // that Fly writes.
    if (auto* c = _collider.Get()) c->SetEnabled(false);
    if (auto* body = _rigidbody.Get()) body->SetIsKinematic(true);
    _disposable = engine::FrameStreams::Subscribe(engine::FramePhase::Update, [this] { return Fly(); },
                                                  "CollectibleObject.Fly");
    _disposable.AddTo(*this);
}

bool CollectibleObject::Fly() {
    engine::GameObject* target = _target.Get();
    if (!target) {
        // The character is gone: nothing to fly to.
        GetScene().Destroy(&gameObject());
        return false;
    }
    // Recomputed on each call, so the pickup follows a moving player.
    glm::vec3 aim = target->transform().Position() + target->transform().Up() * _aboveHead;
    glm::vec3 position = transform().Position();
    glm::vec3 toAim = aim - position;
    float distance = glm::length(toAim);
    float step = _suctionSpeed * engine::Time::DeltaTime();
    // The last step lands exactly on the aim: at speed 10 and a 0.02 s frame the step is 0.2, so a
    // pickup 0.15 away does not overshoot. The same test avoids dividing by a zero distance.
    transform().SetPosition(distance <= step ? aim : position + toAim / distance * step);
    // Returning true keeps the subscription running; within 0.1 of the aim the flight counts as
    // finished.
    if (glm::distance(transform().Position(), aim) >= 0.1f) return true;
    if (auto* p = _particle.Get()) p->Stop(true, engine::StopBehavior::StopEmittingAndClear);
    // Parented to the player so that the closing local move stays with the player as it walks.
    transform().SetParent(&target->transform(), true);
    StartCollectedSequence();
    return false;
}

void CollectibleObject::StartCollectedSequence() {
    // Swells to 1.5 in 0.25 s, then shrinks to 1 while sliding to the centre offset.
    engine::Transform& t = transform();
    _sequenceCollected = engine::Sequence::Create(GetScene());
    _sequenceCollected.Append(engine::Tween::Scale(t, 1.5f, 0.25f).SetEase(engine::Ease::OutBack))
        .Append(engine::Tween::Scale(t, 1.0f, 0.15f).SetEase(engine::Ease::OutCubic))
        .Join(engine::Tween::MoveLocal(t, SharedData::CenterOffset, 0.25f).SetEase(engine::Ease::OutCubic))
        .OnComplete([this] { Collect(); })
        .SetLink(gameObject());
}

void CollectibleObject::Collect() {
    if (_collected) return;
    _collected = true;
    if (auto* store = CollectibleInventory::Instance.Get()) store->AddCollectedItem(_collectibleType, 1);
    _disposable.Dispose();
    GetScene().Destroy(&gameObject());
}

void CollectibleObject::OnDestroy() {
    // The tweens and the frame subscription act on this object, so they are stopped before it
    // goes.
    _sequence.Kill();
    _sequenceCollected.Kill();
    _disposable.Dispose();
}
