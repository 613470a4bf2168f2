/*
 * Supplies the builders for casings, grenade blasts and teleport bursts, and sets up a pooler from
 * a list in a file. The builders are plain functions given to the scene under template names, so
 * an object is made only when a template is asked for. CreatePooler registers them first, then
 * adds the pooler and appends one pool for each valid entry of the JSON list. Trouble with the
 * file or an entry is logged and leaves fewer pools, but a pooler is returned either way.
 */
#include "Battle/Weapons/WeaponEffectTemplates.h"

#include <fstream>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "Battle/Weapons/Shell.h"
#include "ObjectPooler.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

using engine::GameObject;
using engine::Scene;
using engine::Transform;

namespace {

GameObject* BuildCasing(Scene& s, Transform* parent) {
    GameObject* go = s.CreateGameObject("Casing", parent);
    const int layer = engine::PhysicsLayers::NameToLayer("Shell");
    // A negative index means no layer has that name; the casing then stays on the layer it was
    // created with.
    if (layer >= 0) go->SetLayer(layer);
    // One size feeds both the drawn box and its collider. The scale goes on the renderer's own
    // matrix, which leaves the object's transform unscaled.
    const glm::vec3 size{0.025f, 0.025f, 0.06f};
    auto* renderer = go->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, engine::Color(0.85f, 0.65f, 0.2f, 1.0f));
    renderer->SetLocalMatrix(glm::scale(glm::mat4(1.0f), size));
    renderer->SetCastShadows(false);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetMass(WeaponEffectTemplates::CasingMass);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    go->AddComponent<Shell>()->_rigidbody = body;
    return go;
}

// The whole effect comes from one burst at time 0, since the steady rate is zero, and maxParticles
// equals the count so the burst just fits. Lifetimes spread from 60% of the duration to all of it:
// the explosion's 0.5 gives 0.3 to 0.5.
engine::ParticleSystem* Burst(GameObject& go, int count, float duration, const engine::Gradient& colors, float speed,
                              float size) {
    auto* p = go.AddComponent<engine::ParticleSystem>();
    p->looping = false;
    p->playOnAwake = true;
    p->duration = duration;
    p->rateOverTime = 0.0f;
    p->bursts = {engine::ParticleBurst{0.0f, count}};
    p->startLifetime = engine::FloatRange(duration * 0.6f, duration);
    p->startSpeed = engine::FloatRange(speed * 0.4f, speed);
    p->startSize = engine::FloatRange(size * 0.5f, size);
    p->startColor = colors;
    p->shape = engine::EmitShape::Sphere;
    p->shapeRadius = 0.2f;
    p->drag = 2.0f;
    p->sizeOverLifetimeEnd = 0.3f;
    p->maxParticles = count;
    return p;
}

// Sized for a blast of radius 1; the grenade scales it to its own.
GameObject* BuildExplosion(Scene& s, Transform* parent) {
    GameObject* go = s.CreateGameObject("ExplosionGrenade", parent);
    Burst(*go, 40, 0.5f, engine::Gradient(engine::Color(1.0f, 0.55f, 0.1f, 1.0f), engine::Color(0.45f, 0.45f, 0.45f, 1.0f)),
          3.0f, 0.35f);
    return go;
}

GameObject* BuildTeleport(Scene& s, Transform* parent) {
    GameObject* go = s.CreateGameObject("Teleport", parent);
    Burst(*go, 30, 0.8f, engine::Gradient(engine::Color(0.65f, 0.2f, 0.95f, 1.0f), engine::Color(0.35f, 0.1f, 0.6f, 1.0f)),
          2.5f, 0.25f);
    // It removes itself once played, so none are left behind.
    s.Destroy(go, WeaponEffectTemplates::TeleportEffectLifetime);
    return go;
}

}  // namespace

// WeaponTemplates::Register calls this as well as CreatePooler, so the same names may be
// registered more than once, with the same builders.
void WeaponEffectTemplates::Register() {
    Scene::RegisterTemplate("Shell/Casing", BuildCasing);
    Scene::RegisterTemplate("Effect/ExplosionGrenade", BuildExplosion);
    Scene::RegisterTemplate("Effect/Teleport", BuildTeleport);
}

ObjectPooler* WeaponEffectTemplates::CreatePooler(Scene& scene, Transform* parent, const std::filesystem::path& poolsFile) {
    Register();  // the pools fill from these templates when the pooler wakes
    auto* pooler = scene.CreateGameObject("ObjectPooler", parent)->AddComponent<ObjectPooler>();
    std::string error;
    const std::optional<nlohmann::json> read = engine::JsonReader::ReadFile(poolsFile, error);
    if (!read) {
        engine::Log::Error("WeaponEffectTemplates: {0} The effect pools are empty.", error);
        return pooler;
    }
    // The reference is const, where indexing a missing key is undefined in this JSON library, so
    // each lookup follows a contains check.
    const nlohmann::json& doc = *read;
    if (!doc.is_object() || !doc.contains("pools") || !doc["pools"].is_array()) {
        engine::Log::Error("WeaponEffectTemplates: {0} has no list of \"pools\"; the effect pools are empty.", poolsFile.string());
        return pooler;
    }
    for (const nlohmann::json& e : doc["pools"]) {
        // The checks run left to right, so a value is converted only once its type is known. A
        // size of 0 or 1000 passes; 1001, -1 and 2.0 do not, the last because it is stored as a
        // float.
        const bool ok = e.is_object() && e.contains("tag") && e["tag"].is_string() && e.contains("prefab") &&
                        e["prefab"].is_string() && e.contains("size") && e["size"].is_number_integer() &&
                        e["size"].get<int>() >= 0 && e["size"].get<int>() <= 1000;
        if (!ok) {
            engine::Log::Error("WeaponEffectTemplates: {0}: a pool needs a \"tag\", a \"prefab\" and a \"size\" from 0 to 1000; it is skipped.",
                               poolsFile.string());
            continue;
        }
        pooler->pools.push_back({e["tag"].get<std::string>(), e["prefab"].get<std::string>(), e["size"].get<int>()});
    }
    return pooler;
}
