/*
 * Turns JSON entries into scene templates for four kinds of area projectile. Register checks each
 * entry, copies its layer, color and size into a Look, and stores a builder with its own copy of
 * that Look under the entry's name. The builder runs later, when the scene builds that template:
 * it creates the root object, sets its layer, then adds the projectile component and wires any
 * visuals into it. Bad values are logged or replaced by defaults, so one faulty entry doesn't stop
 * the others.
 */
#include "Battle/Bullets/AreaBulletTemplates.h"

#include <optional>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "Battle/Bullets/BulletGrenade.h"
#include "Battle/Bullets/BulletLaser.h"
#include "Battle/Bullets/BulletMelee.h"
#include "Battle/Bullets/BulletRocket.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

using engine::GameObject;
using engine::Scene;
using engine::Transform;
using nlohmann::json;

namespace {

// What a builder needs from one entry; the initial color and size are what stays when the entry
// gives no usable ones. A negative layer tells the builders to leave the object's layer as
// created.
struct Look {
    std::string kind;
    int layer = -1;
    engine::Color color{0.2f, 0.3f, 0.12f, 1.0f};
    float size = 0.12f;
};

// Accepts exactly three numbers and adds an alpha of 1, so [1, 0.5, 0] becomes (1, 0.5, 0, 1).
// Anything else, such as four numbers or a text among them, gives the whole fallback, never a mix.
// The contains test comes first because operator[] on a const json must not be given a missing
// key.
engine::Color ColorOf(const json& e, const char* key, const engine::Color& fallback) {
    if (!e.contains(key) || !e[key].is_array() || e[key].size() != 3) return fallback;
    for (const json& v : e[key])
        if (!v.is_number()) return fallback;
    return {e[key][0].get<float>(), e[key][1].get<float>(), e[key][2].get<float>(), 1.0f};
}

// A flat red disc on the ground that grows over its lifetime: where the blast will reach.
engine::ParticleSystem* GroundRing(Scene& s, Transform* parent, const char* name) {
    GameObject* go = s.CreateGameObject(name, parent);
    // Turned a quarter circle about x, and not billboarded below, so that the disc lies flat
    // instead of facing the camera.
    go->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto* p = go->AddComponent<engine::ParticleSystem>();
    p->looping = false;
    p->playOnAwake = false;
    p->duration = 0.05f;
    // With no rate, playing the system creates nothing by itself; the disc appears when Emit is
    // called, as BulletGrenade::ShowLandingRing does.
    p->rateOverTime = 0.0f;
    p->startSpeed = engine::FloatRange(0.0f);
    p->startLifetime = engine::FloatRange(1.0f);
    p->startSize = engine::FloatRange(2.0f);
    p->startColor = engine::Gradient(engine::Color(1.0f, 0.15f, 0.1f, 0.45f));
    // The disc runs from a quarter of its start size to the whole of it: a start size of 3 grows
    // from 0.75 to 3.
    p->sizeOverLifetimeStart = 0.25f;
    p->sizeOverLifetimeEnd = 1.0f;
    p->shape = engine::EmitShape::Point;
    p->simulationSpace = engine::SimulationSpace::World;
    p->billboard = false;
    // One particle at a time, so a new disc needs the old one cleared first.
    p->maxParticles = 1;
    p->material = engine::MakeMaterial(engine::Color(1.0f), engine::BlendMode::Transparent, "GroundRing");
    return p;
}

// The trail narrows to nothing and fades from a pale grey to the projectile's own color at zero
// alpha, so its tail has no hard end.
engine::TrailRenderer* Trail(GameObject& go, const engine::Color& color) {
    auto* trail = go.AddComponent<engine::TrailRenderer>();
    trail->time = 0.25f;
    trail->startWidth = 0.08f;
    trail->endWidth = 0.0f;
    trail->colorGradient = engine::Gradient(engine::Color(0.85f, 0.85f, 0.8f, 0.8f), engine::Color(color.r, color.g, color.b, 0.0f));
    return trail;
}

// The scale goes into the renderer's local matrix, not the transform, so the landing ring, a child
// of this object, isn't shrunk along with the sphere.
GameObject* BuildGrenade(Scene& s, Transform* parent, const Look& look) {
    GameObject* root = s.CreateGameObject("BulletGrenade", parent);
    // The layer has to be on the root by the time the factory calls Initialize, which derives the
    // target mask from it.
    if (look.layer >= 0) root->SetLayer(look.layer);
    auto* renderer = root->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Sphere, look.color);
    renderer->SetLocalMatrix(glm::scale(glm::mat4(1.0f), glm::vec3(look.size)));
    auto* g = root->AddComponent<BulletGrenade>();
    g->_trail = Trail(*root, look.color);
    g->_radiusParticleSystem = GroundRing(s, &root->transform(), "LandingRing");
    return root;
}

// The mesh and the flame hang under a separate child, which the rocket gets as _rotator, so the
// body can turn without turning the root, its trail or its two rings. The body's measures are
// fixed; the entry's size isn't used.
GameObject* BuildRocket(Scene& s, Transform* parent, const Look& look) {
    GameObject* root = s.CreateGameObject("BulletRocket", parent);
    if (look.layer >= 0) root->SetLayer(look.layer);
    GameObject* body = s.CreateGameObject("Rotator", &root->transform());
    auto* renderer = body->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, look.color);
    renderer->SetLocalMatrix(glm::scale(glm::mat4(1.0f), glm::vec3(0.1f, 0.1f, 0.35f)));
    auto* r = root->AddComponent<BulletRocket>();
    r->_rotator = &body->transform();
    r->_trail = Trail(*root, look.color);
    r->_radiusParticleSystem = GroundRing(s, &root->transform(), "LandingRing");
    r->_targetRadiusPointParticle = GroundRing(s, &root->transform(), "TargetMarker");
    // The marker outlasts what GroundRing sets up: a lifetime of 2 instead of 1.
    r->_targetRadiusPointParticle->startLifetime = engine::FloatRange(2.0f);
    r->_targetRadiusPointParticle->startSize = engine::FloatRange(2.0f);
    GameObject* flame = s.CreateGameObject("Engine", &body->transform());
    flame->transform().SetLocalPosition({0.0f, 0.0f, -0.2f});
    flame->transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    auto* engineParticle = flame->AddComponent<engine::ParticleSystem>();
    engineParticle->playOnAwake = false;
    engineParticle->looping = true;
    // At 40 particles a second that live 0.2 seconds at most, about 8 exist at once, well under
    // the limit of 16 below.
    engineParticle->rateOverTime = 40.0f;
    engineParticle->startLifetime = engine::FloatRange(0.1f, 0.2f);
    engineParticle->startSpeed = engine::FloatRange(1.0f, 2.0f);
    engineParticle->startSize = engine::FloatRange(0.05f, 0.1f);
    engineParticle->startColor = engine::Gradient(engine::Color(1.0f, 0.7f, 0.2f, 1.0f), engine::Color(1.0f, 0.3f, 0.1f, 1.0f));
    engineParticle->coneAngle = 12.0f;
    engineParticle->shapeRadius = 0.02f;
    engineParticle->simulationSpace = engine::SimulationSpace::World;
    engineParticle->maxParticles = 16;
    r->_engineParticle = engineParticle;
    return root;
}

GameObject* BuildLaser(Scene& s, Transform* parent, const Look& look) {
    GameObject* root = s.CreateGameObject("BulletLaser", parent);
    if (look.layer >= 0) root->SetLayer(look.layer);
    root->AddComponent<BulletLaser>();  // the beam is the gun's; nothing here is seen
    return root;
}

// Only the layer is taken from the look: no renderer is added, so color and size have no effect.
GameObject* BuildMelee(Scene& s, Transform* parent, const Look& look) {
    GameObject* root = s.CreateGameObject("BulletMelee", parent);
    if (look.layer >= 0) root->SetLayer(look.layer);
    root->AddComponent<BulletMelee>();
    return root;
}

}  // namespace

// Null input counts as no entries and passes without a log line, while any other non-object is
// logged; both give an empty map. Skipped entries are missing from the result too.
std::map<std::string, std::string> AreaBulletTemplates::Register(const json& areaBullets, const std::string& source) {
    std::map<std::string, std::string> kinds;
    if (areaBullets.is_null()) return kinds;
    if (!areaBullets.is_object()) {
        engine::Log::Error("AreaBulletTemplates: {0}: \"areaBullets\" is not an object.", source);
        return kinds;
    }
    const int player = engine::PhysicsLayers::NameToLayer("BulletPlayer");
    const int enemy = engine::PhysicsLayers::NameToLayer("BulletEnemy");
    for (auto& [name, e] : areaBullets.items()) {
        if (!e.is_object() || !e.contains("kind") || !e["kind"].is_string()) {
            engine::Log::Error("AreaBulletTemplates: {0}: \"{1}\" has no \"kind\"; it is skipped.", source, name);
            continue;
        }
        Look look;
        look.kind = e["kind"].get<std::string>();
        // A missing layer, or one that isn't a string, becomes an empty name, because get would
        // throw on the wrong type.
        const std::string layerName = e.contains("layer") && e["layer"].is_string() ? e["layer"].get<std::string>() : "";
        look.layer = engine::PhysicsLayers::NameToLayer(layerName);
        // The sign is tested first: if the two lookups above had failed with a negative number, an
        // unknown layer would compare equal to them. The entry is still registered after the
        // message.
        if (look.layer < 0 || (look.layer != player && look.layer != enemy))
            engine::Log::Error("AreaBulletTemplates: {0}: \"{1}\": \"layer\" \"{2}\" is neither BulletPlayer nor BulletEnemy; it hits nothing.",
                               source, name, layerName);
        look.color = ColorOf(e, "color", look.color);
        // Zero, negative and non-numeric sizes leave the default of 0.12.
        if (e.contains("size") && e["size"].is_number() && e["size"].get<float>() > 0.0f) look.size = e["size"].get<float>();
        // Stays empty when no kind matches, which the test after the chain turns into a logged
        // skip. Each lambda copies look, since the builder outlives this pass of the loop.
        engine::TemplateBuilder builder;
        if (look.kind == "BulletGrenade")
            builder = [look](Scene& s, Transform* parent) { return BuildGrenade(s, parent, look); };
        else if (look.kind == "BulletRocket")
            builder = [look](Scene& s, Transform* parent) { return BuildRocket(s, parent, look); };
        else if (look.kind == "BulletLaser")
            builder = [look](Scene& s, Transform* parent) { return BuildLaser(s, parent, look); };
        else if (look.kind == "BulletMelee")
            builder = [look](Scene& s, Transform* parent) { return BuildMelee(s, parent, look); };
        if (!builder) {
            engine::Log::Error("AreaBulletTemplates: {0}: \"{1}\": \"kind\" \"{2}\" is not an area projectile; it is skipped.",
                               source, name, look.kind);
            continue;
        }
        Scene::RegisterTemplate(name, builder);
        kinds[name] = look.kind;
    }
    return kinds;
}
