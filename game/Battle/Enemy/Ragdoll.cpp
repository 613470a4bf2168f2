#include "Battle/Enemy/Ragdoll.h"

#include "engine/core/Random.h"

void Ragdoll::Activate(ICharacterAnimation* iCharacterAnimation, IBullet* iBullet) {
    if (iCharacterAnimation) iCharacterAnimation->DisableAnimator();
    if (auto* c = _capsuleCollider.Get()) c->SetEnabled(false);
    auto* ops = _ragdollOperations.Get();
    if (ops) ops->EnableRagdoll();
    // Our renderers draw whatever is in view whether it moved or not: nothing to switch on for
    // bodies that leave the screen.
    if (auto* sound = _collisionPlayer.Get()) sound->Activate();
    if (!iBullet || !ops) return;
    auto explosion = iBullet->ExplosionForce();
    if (!explosion) return;
    float force = engine::Random::Range(explosion->minForce, explosion->maxForce);
    if (iBullet->IsExplosion()) {
        ops->AddExplosionForce(force, iBullet->Position(), explosion->radius, explosion->upwardsMultiplier,
                               engine::ForceMode::Impulse);
        return;
    }
    glm::vec3 direction = iBullet->Direction();
    float length = glm::length(direction);
    glm::vec3 dir = (length > 1e-5f ? direction / length : glm::vec3(0.0f)) + engine::Random::InsideUnitSphere();
    ops->AddForce(dir, force, engine::ForceMode::Impulse);
}
