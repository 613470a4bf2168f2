#pragma once
// The pieces the gun kinds share around a shot: the muzzle flash, the shot sound and the casing.
#include <string_view>

#include <glm/vec3.hpp>

#include "Audio/Sound.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine
class ShellFactory;
class SoundPlayer;

class WeaponEffects {
public:
    WeaponEffects() = delete;
    // Plays the flash; without one, warns with the kind's name at every shot.
    static void PlayMuzzleFlash(engine::ParticleSystem* muzzleFlash, std::string_view kind);
    static void PlayShot(SoundPlayer* player);
    // The next casing of the ring, thrown from the muzzle towards the target.
    static void SpawnShell(ShellFactory* factory, engine::Transform* muzzle, const glm::vec3& targetPoint, Sound surface,
                           bool playSound);
};
