/*
 * Reads weapons.json and registers scene templates for its weapons and for the two plain bullets.
 * Register works in an order that matters: models and curves, then the projectiles and effects
 * that the weapon templates are checked against, then the weapons, then plain models for names in
 * weapon_prefabs.json that are still undefined. Each template is a closure over finished values,
 * so the JSON is not needed when an object is made; BuildWeapon and BuildBullet do that later
 * work. With an unusable file the same steps run on an empty object.
 */
#include "Battle/Weapons/WeaponTemplates.h"

#include <fstream>
#include <optional>
#include <set>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "Battle/Bullets/Bullet.h"
#include "Battle/Bullets/BulletFactory.h"
#include "Battle/Bullets/AreaBulletTemplates.h"
#include "Battle/Weapons/Weapon.h"
#include "Battle/Weapons/WeaponEffectTemplates.h"
#include "Battle/Weapons/WeaponKindBuilder.h"
#include "Battle/Weapons/WeaponData.h"
#include "ScriptableObject/WeaponPrefabs.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

using engine::GameObject;
using engine::Scene;
using engine::Transform;
using nlohmann::json;

namespace {

// Wants exactly three numbers; anything else gives nothing, and the caller chooses the default or
// the error.
std::optional<glm::vec3> Vec3(const json& j) {
    if (!j.is_array() || j.size() != 3) return std::nullopt;
    for (const auto& v : j)
        if (!v.is_number()) return std::nullopt;
    return glm::vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

std::optional<engine::PrimitiveType> Shape(const json& j) {
    if (!j.is_string()) return std::nullopt;
    for (auto t : {engine::PrimitiveType::Box, engine::PrimitiveType::Sphere, engine::PrimitiveType::Capsule,
                   engine::PrimitiveType::Cylinder, engine::PrimitiveType::Cone})
        if (j.get<std::string>() == engine::ToString(t)) return t;
    return std::nullopt;
}

// A look is a list of primitives, each tinted by one of the template's named colours.
engine::MeshRef ComposeLook(const std::string& name, const json& parts, const json& tints, const std::string& source) {
    // A part without a usable shape, position or size is dropped with an error, while a bad
    // rotation or tint falls back silently to no turn or mid grey. When nothing is left, a small
    // grey box is used, so the mesh has at least one part.
    std::vector<engine::Mesh::Part> out;
    if (parts.is_array()) {
        for (const auto& p : parts) {
            auto shape = p.is_object() && p.contains("shape") ? Shape(p["shape"]) : std::nullopt;
            auto position = p.is_object() && p.contains("position") ? Vec3(p["position"]) : std::nullopt;
            auto size = p.is_object() && p.contains("size") ? Vec3(p["size"]) : std::nullopt;
            if (!shape || !position || !size) {
                engine::Log::Error("WeaponTemplates: {0}: a part of the look of \"{1}\" has no valid shape, position or size; it is skipped.",
                                   source, name);
                continue;
            }
            glm::vec3 rotation = p.contains("rotation") ? Vec3(p["rotation"]).value_or(glm::vec3(0.0f)) : glm::vec3(0.0f);
            glm::vec3 tint(0.5f);
            if (p.contains("tint") && p["tint"].is_string() && tints.is_object() && tints.contains(p["tint"].get<std::string>()))
                tint = Vec3(tints[p["tint"].get<std::string>()]).value_or(tint);
            // The matrix applies from right to left: scale, then turn, then move. In another order
            // the turn could swing the part around the weapon's origin or skew its size.
            glm::mat4 m = glm::translate(glm::mat4(1.0f), *position);
            m = m * glm::mat4_cast(engine::EulerToQuat(rotation));
            // Capsules and cylinders are 2 high: halve y so that size means the extent.
            glm::vec3 scale = *size;
            // A cylinder of size y 0.4 gets the scale 0.2, and 0.2 times its height of 2 is 0.4
            // again.
            if (*shape == engine::PrimitiveType::Cylinder || *shape == engine::PrimitiveType::Capsule) scale.y *= 0.5f;
            m = glm::scale(m, scale);
            out.push_back({*shape, m, engine::Color(tint, 1.0f)});
        }
    }
    if (out.empty()) out.push_back({engine::PrimitiveType::Box, glm::scale(glm::mat4(1.0f), glm::vec3(0.08f, 0.1f, 0.3f)),
                                    engine::Color(0.4f, 0.4f, 0.42f, 1.0f)});
    return engine::Mesh::Compose(name, out);
}

// What one template needs to build its weapons. Copies share the data and the settings through
// pointers, so weapons of one template see the same WeaponData.
struct WeaponBuild {
    std::shared_ptr<WeaponData> data;
    WeaponLayerAnimation layer = WeaponLayerAnimation::Base;
    float hitDelay = 0.0f;
    float animationTime = 0.5f;
    std::string bullet = "Bullet/Player";
    glm::vec3 muzzle{0.0f, 0.0f, 0.3f};
    engine::MeshRef mesh;
    // The template's kind and its fields; null for a plain model.
    std::shared_ptr<const WeaponKindBuilder::Settings> kind;
};

GameObject* BuildWeapon(Scene& scene, Transform* parent, const std::string& templateName, const WeaponBuild& build) {
    // With no slash, find gives npos and adding 1 wraps it to 0, so the whole name is kept;
    // "Rifle/Battle" would become "Battle".
    const std::string shortName = templateName.substr(templateName.find('/') + 1);
    GameObject* root = scene.CreateGameObject(shortName, parent);
    GameObject* model = scene.CreateGameObject("Model", &root->transform());
    if (build.mesh) model->AddComponent<engine::MeshRenderer>()->SetMesh(build.mesh);
    GameObject* spawn = scene.CreateGameObject("BulletSpawn", &root->transform());
    spawn->transform().SetLocalPosition(build.muzzle);
    root->AddComponent<BulletFactory>()->_bulletPrefab = build.bullet;
    // A build without a kind gets the base Weapon. The spawn point must exist by now, because
    // AddKind hangs flashes and beams on it. The fields after this call are common to all kinds
    // and come last because they need the weapon it returns.
    Weapon* weapon = build.kind ? WeaponKindBuilder::AddKind(scene, {root, model, &spawn->transform()}, *build.kind)
                               : root->AddComponent<Weapon>();
    weapon->_bulletSpawn = &spawn->transform();
    weapon->_weaponData = build.data;
    weapon->_layerAnimation = build.layer;
    weapon->_attackHitDelay = build.hitDelay;
    weapon->_attackAnimationTime = build.animationTime;
    return root;
}

// The layer name also decides the object's name: "BulletEnemy" gives that one, and any other layer
// gives BulletPlayer. A layer the engine does not know leaves the object on its initial layer.
GameObject* BuildBullet(Scene& scene, Transform* parent, const std::string& layerName, const engine::Color& color) {
    GameObject* root = scene.CreateGameObject(layerName == "BulletEnemy" ? "BulletEnemy" : "BulletPlayer", parent);
    int layer = engine::PhysicsLayers::NameToLayer(layerName);
    if (layer >= 0) root->SetLayer(layer);
    auto* body = root->AddComponent<engine::Rigidbody>();
    // The body is kinematic and its collider a trigger, so forces do not move the bullet and it
    // reports overlaps without pushing what it meets.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* trigger = root->AddComponent<engine::SphereCollider>();
    trigger->SetRadius(0.2f);
    trigger->SetIsTrigger(true);
    auto* renderer = root->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Sphere, color);
    renderer->SetLocalMatrix(glm::scale(glm::mat4(1.0f), glm::vec3(0.15f)));
    renderer->SetCastShadows(false);
    auto* trail = root->AddComponent<engine::TrailRenderer>();
    trail->time = 0.08f;
    trail->startWidth = 0.08f;
    trail->endWidth = 0.0f;
    trail->colorGradient = engine::Gradient(color, engine::Color(color.r, color.g, color.b, 0.0f));
    GameObject* sparkObject = scene.CreateGameObject("Spark", &root->transform());
    auto* spark = sparkObject->AddComponent<engine::ParticleSystem>();
    spark->looping = false;
    spark->playOnAwake = false;
    spark->duration = 0.1f;
    spark->rateOverTime = 0.0f;
    spark->bursts = {engine::ParticleBurst{0.0f, 5}};
    spark->startLifetime = engine::FloatRange(0.08f, 0.15f);
    spark->startSpeed = engine::FloatRange(1.0f, 3.0f);
    spark->startSize = engine::FloatRange(0.04f, 0.08f);
    spark->startColor = engine::Gradient(color);
    spark->shape = engine::EmitShape::Sphere;
    spark->shapeRadius = 0.05f;
    spark->maxParticles = 8;
    auto* bullet = root->AddComponent<Bullet>();
    bullet->_particle = spark;
    bullet->_trail = trail;
    return root;
}

// Leaves ok false when the file cannot be read or its top level is not an object. In the second
// case the document is still returned, so the caller must go by ok.
json ReadJson(const std::filesystem::path& path, bool& ok) {
    std::string error;
    std::optional<json> read = engine::JsonReader::ReadFile(path, error);
    if (!read) {
        ok = false;
        engine::Log::Error("WeaponTemplates: {0} The weapons are plain models that never fire.", error);
        return json();
    }
    json doc = std::move(*read);
    ok = doc.is_object();
    if (!ok)
        engine::Log::Error("WeaponTemplates: {0} is not a JSON object; the weapons are plain models that never fire.",
                           path.string());
    return doc;
}

}  // namespace

std::map<std::string, std::shared_ptr<WeaponData>> WeaponTemplates::Register(const std::filesystem::path& dataDir) {
    const std::filesystem::path path = dataDir / "weapons.json";
    const std::string source = path.string();
    bool ok = false;
    json doc = ReadJson(path, ok);
    // An empty object makes the lookups below find nothing, so Register runs on and the names in
    // the weapon list still get their plain models.
    if (!ok) doc = json::object();

    std::map<std::string, std::shared_ptr<WeaponData>> models;
    if (doc.contains("models")) {
        if (doc["models"].is_object()) {
            for (auto& [name, model] : doc["models"].items()) models[name] = WeaponData::FromJson(model, name, source);
        } else {
            engine::Log::Error("WeaponTemplates: {0}: \"models\" is not an object.", source);
        }
    }
    auto curves = std::make_shared<const std::map<std::string, engine::AnimationCurve>>(
        WeaponKindBuilder::LoadCurves(doc.contains("curves") ? doc["curves"] : json(), source));
    std::map<std::string, std::string> projectiles =
        AreaBulletTemplates::Register(doc.contains("areaBullets") ? doc["areaBullets"] : json(), source);
    // Set after the area bullets, so an entry of the same name there does not change the class
    // recorded for these two.
    projectiles["Bullet/Player"] = projectiles["Bullet/Enemy"] = "Bullet";
    // Must come before the loop over templates, because Parse asks the scene whether a Teleport's
    // effect exists.
    WeaponEffectTemplates::Register();
    const json looks = doc.contains("looks") && doc["looks"].is_object() ? doc["looks"] : json::object();

    std::set<std::string> registered;
    const json templates = doc.contains("templates") && doc["templates"].is_object() ? doc["templates"] : json::object();
    for (auto& [templateName, t] : templates.items()) {
        if (!t.is_object()) {
            engine::Log::Error("WeaponTemplates: {0}: template \"{1}\" is not an object.", source, templateName);
            continue;
        }
        WeaponBuild build;
        // An unknown model is logged and leaves the data null, but the template is still
        // registered.
        if (t.contains("model") && t["model"].is_string()) {
            auto it = models.find(t["model"].get<std::string>());
            if (it != models.end()) build.data = it->second;
            else engine::Log::Error("WeaponTemplates: {0}: template \"{1}\" names an unknown model.", source, templateName);
        }
        if (t.contains("layerAnimation")) {
            auto layer = t["layerAnimation"].is_string() ? WeaponLayerAnimationFromName(t["layerAnimation"].get<std::string>())
                                                         : std::nullopt;
            if (layer) build.layer = *layer;
            else engine::Log::Error("WeaponTemplates: {0}: template \"{1}\": \"layerAnimation\" is invalid; Base is used.", source, templateName);
        }
        // Returns the fallback silently for an absent key, and with an error for a wrong type. It
        // refers to this turn's locals and is used only within it.
        auto number = [&](const char* key, float fallback) {
            if (!t.contains(key)) return fallback;
            if (t[key].is_number()) return t[key].get<float>();
            engine::Log::Error("WeaponTemplates: {0}: template \"{1}\": \"{2}\" is not a number; {3} is used.", source,
                               templateName, key, fallback);
            return fallback;
        };
        build.hitDelay = number("attackHitDelay", 0.0f);
        build.animationTime = number("attackAnimationTime", 0.5f);
        if (t.contains("bullet") && t["bullet"].is_string()) build.bullet = t["bullet"].get<std::string>();
        if (t.contains("muzzle")) build.muzzle = Vec3(t["muzzle"]).value_or(build.muzzle);
        const std::string lookName = t.contains("look") && t["look"].is_string() ? t["look"].get<std::string>() : "";
        // A look of null is no model at all (fists).
        if (!(t.contains("look") && t["look"].is_null()))
            build.mesh = ComposeLook(templateName, looks.contains(lookName) ? looks[lookName] : json(),
                                t.contains("tints") ? t["tints"] : json(), source);
        // Parsed here once; weapons built later share these settings, so they are held as const.
        build.kind = std::make_shared<const WeaponKindBuilder::Settings>(
            WeaponKindBuilder::Parse(t, templateName, source, *curves, build.bullet, projectiles));
        // The closure must copy the name and the build, since both belong to this turn of the loop
        // and the scene calls it later.
        Scene::RegisterTemplate(templateName, [templateName, build](Scene& s, Transform* parent) {
            return BuildWeapon(s, parent, templateName, build);
        });
        registered.insert(templateName);
    }

    // Every battle template the weapon list names exists, if only as a plain model.
    WeaponPrefabs prefabs = WeaponPrefabs::LoadFile((dataDir / "weapon_prefabs.json").string());
    for (const auto* list : {&prefabs._pistols, &prefabs._shotguns, &prefabs._rifles, &prefabs._grenades}) {
        for (const WeaponPrefab& p : *list) {
            // Checking here and inserting below means a name found in two lists is handled once.
            if (p.battle.empty() || registered.count(p.battle)) continue;
            // When the file itself failed, ReadJson has already said so, and a line for each
            // weapon would add nothing.
            if (ok) engine::Log::Error("WeaponTemplates: {0} defines no template \"{1}\"; it is a plain model that never fires.", source, p.battle);
            // The kind and the data stay null, so BuildWeapon adds a base Weapon; besides the
            // name, only the animation layer is taken from the list.
            WeaponBuild build;
            build.layer = p.animation;
            build.mesh = ComposeLook(p.battle, json(), json(), source);
            const std::string name = p.battle;
            Scene::RegisterTemplate(name, [name, build](Scene& s, Transform* parent) { return BuildWeapon(s, parent, name, build); });
            registered.insert(name);
        }
    }

    const json bullets = doc.contains("bullets") && doc["bullets"].is_object() ? doc["bullets"] : json::object();
    struct BulletBuild {
        const char* name;
        const char* layer;
        engine::Color color;
    };
    // These two bullets are registered whatever the file holds. An entry can change the layer and
    // the colour, each on its own; a colour is three numbers with alpha set to 1, and a malformed
    // one keeps the default.
    for (const BulletBuild& b : {BulletBuild{"Bullet/Player", "BulletPlayer", {1.0f, 0.85f, 0.2f, 1.0f}},
                                BulletBuild{"Bullet/Enemy", "BulletEnemy", {0.95f, 0.2f, 0.15f, 1.0f}}}) {
        std::string layer = b.layer;
        engine::Color color = b.color;
        if (bullets.contains(b.name) && bullets[b.name].is_object()) {
            const json& e = bullets[b.name];
            if (e.contains("layer") && e["layer"].is_string()) layer = e["layer"].get<std::string>();
            if (e.contains("color")) color = engine::Color(Vec3(e["color"]).value_or(glm::vec3(color)), 1.0f);
        }
        Scene::RegisterTemplate(b.name, [layer, color](Scene& s, Transform* parent) { return BuildBullet(s, parent, layer, color); });
    }
    return models;
}
