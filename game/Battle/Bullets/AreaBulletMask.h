#pragma once
// The damageable layers an area projectile hits, from the layer its own object sits on.
namespace engine {
class GameObject;
}

class AreaBulletMask {
public:
    AreaBulletMask() = delete;
    // "BulletPlayer" hits the enemies, "BulletEnemy" the player; any other layer keeps `current`.
    static int ForLayer(const engine::GameObject& bullet, int current);
};
