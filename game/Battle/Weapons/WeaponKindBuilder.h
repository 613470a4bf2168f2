#pragma once
// Puts the weapon kind a template names on a weapon object, with its own fields, its muzzle
// flash, shot sounds, casing ring, aim line or beams. The template's data is read and checked once,
// when the template is registered; building from it logs nothing.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/AnimationCurve.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine
class Weapon;

class WeaponKindBuilder {
public:
    WeaponKindBuilder() = delete;

    struct Settings {
        std::string kind = "Pistol";
        bool muzzleFlash = true;
        std::vector<std::string> shotClips, swingClips;
        std::string aimClip, shotClip;  // the laser's
        std::string shell;              // the casing template; empty for none
        int shellCount = 8;
        int shellForce = 10;
        int maxShotsFired = 3;
        float burstFireRate = 0.05f;
        int numPellets = 6;
        float aimLineWidth = 0.03f;
        engine::AnimationCurve curve;
        float explosionRadius = 0.0f;  // 0: the kind's default
        float flightTime = 0.0f;
        bool useRandomBulletSpread = false;
        float widthLaser = 1.0f;
        float attackSphereRange = 1.0f;
        std::string teleportParticle = "Effect/Teleport";
    };

    struct Parts {
        engine::GameObject* root = nullptr;
        engine::GameObject* model = nullptr;
        engine::Transform* muzzle = nullptr;
    };

    // Reads a template's kind and fields. Every error names the template and the member and takes
    // the kind's default; an unknown or missing kind is built as a Pistol, so the item still fires.
    // `bullet` is the template's projectile template; `projectiles` the class of each known one.
    static Settings Parse(const nlohmann::json& templateData, const std::string& templateName, const std::string& source,
                          const std::map<std::string, engine::AnimationCurve>& curves, const std::string& bullet,
                          const std::map<std::string, std::string>& projectiles);

    static Weapon* AddKind(engine::Scene& scene, const Parts& parts, const Settings& settings);

    // {"throw": {"keys": [[time, value, inTangent, outTangent], ...]}, ...}
    static std::map<std::string, engine::AnimationCurve> LoadCurves(const nlohmann::json& curves,
                                                                   const std::string& source);

    static bool IsKind(const std::string& kind);
    // The projectile class a kind fires: "Bullet", "BulletGrenade", "BulletRocket", "BulletLaser" or "BulletMelee".
    static std::string ProjectileOf(const std::string& kind);
};
