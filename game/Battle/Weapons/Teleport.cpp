/*
 * Shows an effect at the weapon's position each time a melee attack registers, on top of the base
 * step; a bad template costs only the effect, not the attack.
 */
#include "Battle/Weapons/Teleport.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

void Teleport::AttackRegistrationStarted() {
    Melee::AttackRegistrationStarted();
    CreateEffect();
}

void Teleport::CreateEffect() {
    if (teleportParticle.empty() || !engine::Scene::HasTemplate(teleportParticle)) {
        engine::Log::Error("Teleport.CreateEffect: \"{0}\" has no effect template \"{1}\"; no effect is shown.",
                           gameObject().Path(), teleportParticle);
        return;
    }
    engine::GameObject* effect = GetScene().Instantiate(teleportParticle, nullptr);
    if (!effect) return;
    // Instantiated without a parent, so the effect stays put when the weapon moves on. The -90
    // degree turn about x points its local +z along world +y.
    effect->transform().SetPositionAndRotation(
        transform().Position(), glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
}
