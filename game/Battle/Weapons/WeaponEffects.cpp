/*
 * Small null-tolerant helpers around a shot: a missing flash is logged, while a missing sound
 * player, factory, muzzle or casing is passed over in silence, so a weapon can call them without
 * checks of its own.
 */
#include "Battle/Weapons/WeaponEffects.h"

#include "Audio/SoundPlayer.h"
#include "Battle/Weapons/Shell.h"
#include "Battle/Weapons/ShellFactory.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

void WeaponEffects::PlayMuzzleFlash(engine::ParticleSystem* muzzleFlash, std::string_view kind) {
    if (muzzleFlash) {
        muzzleFlash->Play();
        return;
    }
    engine::Log::Warning("Muzzle flash particle system is not assigned to {0}!", kind);
}

void WeaponEffects::PlayShot(SoundPlayer* player) {
    if (player) player->PlayRandomSound();
}

void WeaponEffects::SpawnShell(ShellFactory* factory, engine::Transform* muzzle, const glm::vec3& targetPoint,
                               Sound surface, bool playSound) {
    // The factory is not asked for a casing unless there is a muzzle to throw it from.
    if (!factory || !muzzle) return;
    if (Shell* shell = factory->GetShell())
        shell->Activate(muzzle->Position(), targetPoint, float(factory->ShellForce()), surface, playSound);
}
