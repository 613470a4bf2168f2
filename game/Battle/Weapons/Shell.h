#pragma once
// A spent casing: a small body kicked sideways from the muzzle with a random roll. A player's
// casing plays its surface sound once, at its first contact after each throw.
#include "Audio/Sound.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include <glm/vec3.hpp>

namespace engine {
class Rigidbody;
}

class Shell : public engine::Component {
public:
    engine::Handle<engine::Rigidbody> _rigidbody;
    float _minForce = 1.0f;

    void Activate(const glm::vec3& position, const glm::vec3& targetPoint, float force, Sound sound, bool playSound);
    void SelfDestroy();
    void Deactivate();
    bool TouchGround() const { return _touchGround; }

    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    bool _touchGround = true;
    Sound _sound = Sound::PistolSurface;
};
