/*
 * Throws out a spent casing and plays its landing sound once. Activate resets the state of the
 * last flight, places the object and gives it a random push; the first collision then sounds.
 * Deactivate only switches the object off, while SelfDestroy removes it.
 */
#include "Battle/Weapons/Shell.h"

#include "Audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include <glm/gtc/quaternion.hpp>

void Shell::Activate(const glm::vec3& position, const glm::vec3& targetPoint, float force, Sound sound,
                     bool playSound) {
    // A casing that must stay silent counts as landed already.
    _touchGround = !playSound;
    _sound = sound;
    engine::Rigidbody* body = _rigidbody.Get();
    if (body) {
        // Speed and spin left from an earlier use would add to the new push.
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    gameObject().SetActive(true);
    transform().SetPosition(position);
    transform().LookAt(targetPoint, glm::vec3(0, 1, 0));
    float roll = engine::Random::Range(-45.0f, 45.0f);
    // The roll turns the casing's up direction about the world z axis: an up of (0, 1, 0) rolled
    // by 45 degrees gives about (-0.71, 0.71, 0).
    glm::vec3 direction = glm::angleAxis(glm::radians(roll), glm::vec3(0, 0, 1)) * transform().Up();
    float strength = engine::Random::Range(_minForce, force);
    if (body) {
        // The body gets the new pose as well, before the impulse.
        body->SetPosition(position);
        body->SetRotation(transform().Rotation());
        body->AddForce(direction * strength, engine::ForceMode::Impulse);
    }
}

void Shell::OnCollisionEnter(const engine::Collision&) {
    if (_touchGround) return;
    _touchGround = true;
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(_sound, false);
}

void Shell::SelfDestroy() {
    if (!IsDestroyed()) GetScene().Destroy(&gameObject());
}

void Shell::Deactivate() { gameObject().SetActive(false); }
