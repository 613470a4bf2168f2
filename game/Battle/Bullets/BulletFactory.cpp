/*
 * Keeps a queue of idle projectiles so that shots reuse objects. Init fills it, GetBullet takes
 * from the head and ReturnBulletToPool adds at the tail, while _createdBullets remembers what was
 * made, in flight or not, so that OnDestroy can reach it. The queue is a ring in which _head and
 * _count mark the used slots.
 */
#include "Battle/Bullets/BulletFactory.h"

#include "Battle/Bullets/IBullet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

void BulletFactory::Init(engine::Transform* bulletParent, int initialBulletCount, ItemType type) {
    _bulletParent = bulletParent ? &bulletParent->gameObject() : nullptr;
    _type = type;
    _bulletPool.assign(size_t(initialBulletCount > 0 ? initialBulletCount : 0), {});
    _head = 0;
    _count = 0;
    _createdBullets.clear();
    _createdBullets.reserve(_bulletPool.size());
    for (int i = 0; i < initialBulletCount; ++i)
        if (IBullet* b = CreateBullet()) Enqueue(b);
}

IBullet* BulletFactory::CreateBullet() {
    engine::GameObject* parent = _bulletParent.Get();
    engine::GameObject* object =
        GetScene().Instantiate(_bulletPrefab, parent ? &parent->transform() : nullptr);
    if (!object) {
        engine::Log::Error("BulletFactory.CreateBullet: {0} cannot make the projectile \"{1}\".", gameObject().Name(),
                           _bulletPrefab);
        return nullptr;
    }
    auto* bullet = object->GetComponent<IBullet>();
    // An object without the component could never be handed out, so it is destroyed rather than
    // left in the scene.
    if (!bullet) {
        engine::Log::Error("BulletFactory.CreateBullet: \"{0}\" carries no IBullet.", _bulletPrefab);
        GetScene().Destroy(object);
        return nullptr;
    }
    bullet->Initialize(this, _type);
    _createdBullets.emplace_back(bullet);
    return bullet;
}

void BulletFactory::Enqueue(IBullet* bullet) {
    // A ring of size zero also lands here, which keeps the modulo below from dividing by zero.
    // With 4 full slots and _head at 2, slots 2, 3, 0, 1 move to 0 to 3 and the new projectile
    // takes slot 4.
    if (_count == _bulletPool.size()) {
        // Full ring: unroll it into a larger one (growth only, so this stops after warm-up).
        std::vector<engine::Handle<IBullet>> grown;
        grown.reserve(_bulletPool.size() * 2 + 4);
        for (size_t i = 0; i < _count; ++i) grown.push_back(_bulletPool[(_head + i) % _bulletPool.size()]);
        grown.resize(grown.capacity());
        _bulletPool = std::move(grown);
        _head = 0;
    }
    _bulletPool[(_head + _count) % _bulletPool.size()] = bullet;
    ++_count;
}

IBullet* BulletFactory::GetBullet() {
    while (_count > 0) {
        engine::Handle<IBullet> h = _bulletPool[_head];
        _bulletPool[_head].Reset();
        _head = (_head + 1) % _bulletPool.size();
        --_count;
        if (IBullet* b = h.Get()) return b;  // skip a projectile destroyed behind the pool's back
    }
    // The new projectile isn't queued now; it joins the ring when it is returned. The result is
    // null if creation fails.
    engine::Log::Warning("Пул патронов пуст. Создаем новую пулю.");
    return CreateBullet();
}

void BulletFactory::ReturnBulletToPool(IBullet* bullet) {
    if (bullet) Enqueue(bullet);
}

void BulletFactory::OnDestroy() {
    for (auto& h : _createdBullets)
        if (IBullet* b = h.Get()) b->SelfDestroy();
    _createdBullets.clear();
    _bulletPool.clear();
    _head = _count = 0;
}
