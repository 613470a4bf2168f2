#pragma once
// A weapon's own pool of projectiles: made ahead under the battle level's bullet parent, handed out
// oldest first, grown by one whenever a shot finds it empty, and destroyed with the weapon.
#include <string>
#include <vector>

#include "Item/ItemType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}
class IBullet;

class BulletFactory : public engine::Component {
public:
    // Set by the template: the projectile template, whose object carries an IBullet component.
    std::string _bulletPrefab;

    void Init(engine::Transform* bulletParent, int initialBulletCount, ItemType type);
    IBullet* GetBullet();
    // No check against a double return: the projectiles guard that themselves.
    void ReturnBulletToPool(IBullet* bullet);
    void OnDestroy() override;

    size_t QueuedCount() const { return _count; }
    size_t CreatedCount() const { return _createdBullets.size(); }
    const std::vector<engine::Handle<IBullet>>& CreatedBullets() const { return _createdBullets; }

private:
    IBullet* CreateBullet();
    void Enqueue(IBullet* bullet);

    engine::Handle<engine::GameObject> _bulletParent;
    // First in, first out, as a ring that only grows, so that taking and returning allocate nothing.
    std::vector<engine::Handle<IBullet>> _bulletPool;
    size_t _head = 0;
    size_t _count = 0;
    std::vector<engine::Handle<IBullet>> _createdBullets;
    ItemType _type = ItemType::Head;
};
