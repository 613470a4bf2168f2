#pragma once
// A pickup: bursts out of a dead enemy, lies on the floor, flies over the player character's head
// once sucked, pops and counts itself into the run store.
#include "Battle/CollectibleType.h"
#include "Battle/ICollectible.h"
#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"
#include "engine/core/Tween.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

class CollectibleObject : public engine::Component, public ICollectible {
public:
    CollectibleType _collectibleType = CollectibleType::Money;
    engine::Handle<engine::Collider> _collider;
    engine::Handle<engine::Rigidbody> _rigidbody;
    engine::Handle<engine::GameObject> _rotator;
    engine::Handle<engine::ParticleSystem> _particle;
    float _suctionSpeed = 14.0f;
    float _spawnRadius = 0.5f;
    float _aboveHead = 3.75f;

    void Spawn(const glm::vec3& enemyPosition);
    void SuckObject(engine::Transform* playerTransform) override;
    void Collect() override;

    bool IsSucked() const { return _sucked; }

    void OnDestroy() override;

private:
    bool Fly();
    void StartCollectedSequence();

    engine::Handle<engine::GameObject> _target;
    engine::Tween _sequence;
    engine::Sequence _sequenceCollected;
    engine::Disposable _disposable;
    bool _sucked = false;
    bool _collected = false;
};
