#pragma once
// The templates around the shots: the casing "Shell/Casing", the blast "Effect/ExplosionGrenade"
// and the teleport burst "Effect/Teleport"; and the scene's effect pooler with its pools from
// data/pools.json.
#include <filesystem>

namespace engine {
class Scene;
class Transform;
}  // namespace engine
class ObjectPooler;

class WeaponEffectTemplates {
public:
    WeaponEffectTemplates() = delete;
    static constexpr float CasingMass = 2.0f;
    static constexpr float TeleportEffectLifetime = 1.0f;

    static void Register();
    // An ObjectPooler under the parent, its pools read from the file; it fills them when it wakes.
    // A missing or malformed file, or a bad entry, is logged and leaves those pools out.
    static ObjectPooler* CreatePooler(engine::Scene& scene, engine::Transform* parent, const std::filesystem::path& poolsFile);
};
