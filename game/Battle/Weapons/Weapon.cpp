// Stand-in bodies until the weapon base lands; the enemies only need the interface.
#include "Battle/Weapons/Weapon.h"

#include "Battle/Bullets/IDamageable.h"

void Weapon::Subscribe() {}
void Weapon::Unsubscribe() {}
void Weapon::InitForPlayer(engine::Transform*, engine::Collider*, Rarity, float, AdditionalAttributes, ItemType) {}
void Weapon::InitForEnemy(engine::Transform*, engine::Collider*, Rarity, int) {}
void Weapon::InitBulletFactory(engine::Transform*, int, ItemType) {}
void Weapon::CalculateCharacteristics(Rarity, float, int) {}
void Weapon::OnDestroy() {}
void Weapon::Shooting(const glm::vec3&) {}
void Weapon::AttackRegistrationDelay(const glm::vec3&) {}
void Weapon::AttackRegistrationStarted() {}
void Weapon::AttackHitDelay(const glm::vec3&) {}
void Weapon::AttackAnimationDelay() {}
void Weapon::CantShooting() {}
void Weapon::SpawnBullet(const glm::vec3&) {}
void Weapon::ForceReload() {}
void Weapon::Reload() {}
bool Weapon::NeedReload() { return false; }
glm::vec3 Weapon::GetRandomBulletSpread(const glm::vec3& targetPoint, float) { return targetPoint; }
void Weapon::ReloadTick() {}
