/*
 * Turns a projectile's own layer into the mask of layers its blast or beam searches, handing back
 * the caller's mask when neither name matches.
 */
#include "Battle/Bullets/AreaBulletMask.h"

#include "SharedData.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsLayers.h"

int AreaBulletMask::ForLayer(const engine::GameObject& bullet, int current) {
    const int layer = bullet.Layer();
    if (layer == engine::PhysicsLayers::NameToLayer("BulletPlayer")) return SharedData::IDamageableEnemyLayerMask;
    if (layer == engine::PhysicsLayers::NameToLayer("BulletEnemy")) return SharedData::IDamageablePlayerLayerMask;
    return current;
}
