/*
 * Builds the game objects of the battle pickups and effects in code and registers each builder
 * under its template name. The three pickups share PickupRoot, which sets up the physics and the
 * CollectibleObject; the builder then adds a model and fills in handles that PickupRoot leaves
 * empty. The hanging key, the damage text and the blood hit are built without it. LoadPickups
 * reads a list of template names in which the position stands for the CollectibleType, so its
 * replacements work index by index to keep that order.
 */
#include "Battle/CollectibleTemplates.h"

#include "Battle/BattleTextDisplayer.h"
#include "Battle/CollectibleObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldText.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using engine::Color;
using engine::GameObject;
using engine::Transform;

namespace {

// A negative lookup result is replaced by the fallback number, so an unknown layer name does not
// reach SetLayer.
int Layer(const char* name, int fallback) {
    int layer = engine::PhysicsLayers::NameToLayer(name);
    return layer >= 0 ? layer : fallback;
}

// Text that does not parse as a colour gives white instead of failing.
Color Hex(const char* hex) { return engine::ParseHexColor(hex).value_or(engine::Colors::White); }

// The matrix is translation times scale, so the size applies first and the offset is not scaled: a
// piece at x 0.26 with width 0.12 stays centred on 0.26.
engine::Mesh::Part Piece(engine::PrimitiveType type, glm::vec3 at, glm::vec3 size, Color c) {
    return {type, glm::scale(glm::translate(glm::mat4(1.0f), at), size), c};
}

// The key: a shaft with two teeth and a ring-like bow, all boxes.
engine::MeshRef KeyMesh() {
    // Composed on the first call and then shared by the pickup key and the hanging key, so a
    // change to the shape shows in both.
    static engine::MeshRef mesh = [] {
        using P = engine::PrimitiveType;
        Color gold = Hex("#ffd54f");
        // The shaft runs along X, with the bow at the positive end and the teeth near the negative
        // one, pointing down. The darker box is deeper than the bow, 0.07 against 0.06, so it
        // stands out of the faces instead of being buried inside.
        return engine::Mesh::Compose("Key", {Piece(P::Box, {0.0f, 0.0f, 0.0f}, {0.4f, 0.06f, 0.06f}, gold),
                                             Piece(P::Box, {0.26f, 0.0f, 0.0f}, {0.12f, 0.2f, 0.06f}, gold),
                                             Piece(P::Box, {0.3f, 0.0f, 0.0f}, {0.06f, 0.1f, 0.07f}, Hex("#c9a227")),
                                             Piece(P::Box, {-0.16f, -0.06f, 0.0f}, {0.05f, 0.08f, 0.06f}, gold),
                                             Piece(P::Box, {-0.08f, -0.06f, 0.0f}, {0.05f, 0.06f, 0.06f}, gold)});
    }();
    return mesh;
}

// The parent's layer is copied once, so it has to be set before this call; PickupRoot has done
// that by the time the builders get here.
engine::ParticleSystem* Glow(engine::Scene& scene, Transform* parent, Color color, float radius, float rate) {
    GameObject* go = scene.CreateGameObject("Particle", parent);
    go->SetLayer(parent->gameObject().Layer());
    auto* p = go->AddComponent<engine::ParticleSystem>();
    p->playOnAwake = false;
    p->looping = true;
    p->rateOverTime = rate;
    p->startLifetime = engine::FloatRange(0.4f, 0.7f);
    p->startSpeed = engine::FloatRange(0.1f, 0.4f);
    p->startSize = engine::FloatRange(0.05f, 0.1f);
    p->startColor = engine::Gradient(color, Color(color.r, color.g, color.b, 0.0f));
    p->shape = engine::EmitShape::Sphere;
    p->shapeRadius = radius;
    // World space leaves emitted particles behind as a trail while the pickup moves on.
    p->simulationSpace = engine::SimulationSpace::World;
    p->material = engine::MakeMaterial(Color(1.0f), engine::BlendMode::Additive);
    return p;
}

// A pickup root: body of mass 0.2 and a sphere of radius 0.2 on "Pickup".
GameObject* PickupRoot(engine::Scene& scene, Transform* parent, const char* name, CollectibleType type) {
    GameObject* root = scene.CreateGameObject(name, parent);
    root->SetLayer(Layer("Pickup", 14));
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetMass(0.2f);
    body->SetDrag(0.5f);
    auto* sphere = root->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.2f);
    auto* object = root->AddComponent<CollectibleObject>();
    object->_collectibleType = type;
    // The physics handles are filled here; _rotator and _particle stay empty until the builder
    // sets them.
    object->_collider = sphere;
    object->_rigidbody = body;
    return root;
}

GameObject* BuildMoney(engine::Scene& scene, Transform* parent) {
    GameObject* root = PickupRoot(scene, parent, "Money", CollectibleType::Money);
    GameObject* model = scene.CreateGameObject("Model", &root->transform());
    model->SetLayer(root->Layer());
    using P = engine::PrimitiveType;
    // The inner disc is narrower but a little thicker and raised by 0.001, so its top face does
    // not share a plane with the rim's, which would flicker.
    model->AddComponent<engine::MeshRenderer>(
        engine::Mesh::Compose("Coin", {Piece(P::Cylinder, {0, 0, 0}, {0.35f, 0.03f, 0.35f}, Hex("#f2c12e")),
                                       Piece(P::Cylinder, {0, 0.001f, 0}, {0.24f, 0.032f, 0.24f}, Hex("#d9a61c"))}),
        engine::MakeMaterial(engine::Colors::White));
    auto* object = root->GetComponent<CollectibleObject>();
    object->_rotator = model;
    object->_particle = Glow(scene, &root->transform(), Color(1.0f, 0.85f, 0.3f, 0.9f), 0.2f, 6.0f);
    return root;
}

GameObject* BuildKeys(engine::Scene& scene, Transform* parent) {
    GameObject* root = PickupRoot(scene, parent, "Keys", CollectibleType::Keys);
    // The extra node keeps the model's fixed roll apart from the spin: a rotation written to
    // _rotator does not overwrite it.
    GameObject* rotator = scene.CreateGameObject("Rotator", &root->transform());
    rotator->SetLayer(root->Layer());
    GameObject* model = scene.CreateGameObject("Model", &rotator->transform());
    model->SetLayer(root->Layer());
    // A quarter turn about Z takes +X to +Y, so the key stands upright with the bow, at x 0.26 in
    // the mesh, on top.
    model->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    model->AddComponent<engine::MeshRenderer>(KeyMesh(), engine::MakeMaterial(engine::Colors::White));
    auto* object = root->GetComponent<CollectibleObject>();
    object->_rotator = rotator;
    object->_particle = Glow(scene, &root->transform(), Color(1.0f, 0.95f, 0.35f, 0.9f), 0.3f, 10.0f);
    return root;
}

GameObject* BuildLootbox(engine::Scene& scene, Transform* parent) {
    GameObject* root = PickupRoot(scene, parent, "LootboxLvlUp", CollectibleType::LootboxLvlUp);
    GameObject* model = scene.CreateGameObject("Model", &root->transform());
    model->SetLayer(root->Layer());
    model->AddComponent<engine::MeshRenderer>(
        engine::Mesh::Compose("LootboxCube", {Piece(engine::PrimitiveType::Box, {0, 0, 0}, glm::vec3(0.3f), Hex("#8e44ad"))}),
        engine::MakeMaterial(engine::Colors::White));
    // No glow is built for this pickup, so _particle stays empty and code that uses it has to
    // allow for that.
    root->GetComponent<CollectibleObject>()->_rotator = model;
    return root;
}

// A bare model with no body, collider or CollectibleObject. At half scale the 0.4 shaft comes out
// 0.2 long.
GameObject* BuildHangingKey(engine::Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateGameObject("HangingKey", parent);
    root->transform().SetLocalScale(glm::vec3(0.5f));
    GameObject* model = scene.CreateGameObject("Model", &root->transform());
    model->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    model->AddComponent<engine::MeshRenderer>(KeyMesh(), engine::MakeMaterial(engine::Colors::White));
    return root;
}

GameObject* BuildDamageText(engine::Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateGameObject("DamageText", parent);
    GameObject* textObject = scene.CreateGameObject("Text", &root->transform());
    auto* text = textObject->AddComponent<engine::WorldText>();
    text->fontSize = 0.55f;
    text->bold = true;
    text->outlineColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
    // The displayer sits on the root and reaches the text through handles to the child, so the
    // text's transform can be changed apart from the root's.
    auto* displayer = root->AddComponent<BattleTextDisplayer>();
    displayer->_textTransform = textObject;
    displayer->_textTMP = text;
    displayer->_criticalColor = Hex("#ffd21f");
    return root;
}

GameObject* BuildBloodHit(engine::Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateGameObject("BloodHit", parent);
    auto* p = root->AddComponent<engine::ParticleSystem>();
    p->looping = false;
    p->playOnAwake = true;
    p->duration = 0.4f;
    // With a zero rate and no looping, the burst of 12 at time 0 is the whole emission.
    p->rateOverTime = 0.0f;
    p->bursts = {engine::ParticleBurst{0.0f, 12}};
    p->startLifetime = engine::FloatRange(0.25f, 0.4f);
    p->startSpeed = engine::FloatRange(1.5f, 3.5f);
    p->startSize = engine::FloatRange(0.06f, 0.12f);
    p->startColor = engine::Gradient(Color(0.45f, 0.02f, 0.02f, 1.0f), Color(0.65f, 0.05f, 0.05f, 1.0f));
    p->gravityModifier = 1.0f;
    p->shape = engine::EmitShape::Cone;
    p->coneAngle = 35.0f;
    p->shapeRadius = 0.05f;
    p->simulationSpace = engine::SimulationSpace::World;
    p->material = engine::MakeMaterial(Color(1.0f), engine::BlendMode::Transparent);
    return root;
}

}  // namespace

void CollectibleTemplates::Register() {
    engine::Scene::RegisterTemplate(Money, BuildMoney);
    engine::Scene::RegisterTemplate(Keys, BuildKeys);
    engine::Scene::RegisterTemplate(LootboxLvlUp, BuildLootbox);
    engine::Scene::RegisterTemplate(HangingKey, BuildHangingKey);
    engine::Scene::RegisterTemplate(DamageText, BuildDamageText);
    engine::Scene::RegisterTemplate(BloodHit, BuildBloodHit);
}

Prefabs CollectibleTemplates::LoadPickups(const std::filesystem::path& dataDir) {
    // The order must follow the CollectibleType values, 0 to 2, because these names are also
    // picked by index below.
    std::vector<std::string> builtIn = {Money, Keys, LootboxLvlUp};
    std::filesystem::path path = dataDir / "pickups.json";
    std::string error;
    // A failed read becomes a null document, which the object test below turns into the built-in
    // list.
    const nlohmann::json doc = engine::JsonReader::ReadFile(path, error).value_or(nlohmann::json());
    auto list = doc.is_object() ? doc.find("pickups") : doc.end();
    // The object test comes first, so the iterator is dereferenced only when it points at a real
    // "pickups" entry.
    if (!doc.is_object() || list == doc.end() || !list->is_array()) {
        engine::Log::Error("CollectibleTemplates: {0} The built-in pickups are used.",
                           error.empty() ? path.string() + " has no \"pickups\" list." : error);
        return Prefabs(builtIn);
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& v = (*list)[i];
        if (v.is_string()) {
            names.push_back(v.get<std::string>());
        } else {
            engine::Log::Error("CollectibleTemplates: {0} pickups[{1}] is not a template name; the built-in one is used.",
                               path.string(), i);
            // A wrong entry is replaced in place, not skipped, since skipping would shift the
            // later names to other types. With ["A", 5, "B"] the result is "A", "Pickup/Keys",
            // "B". Past the built-in names an empty string holds the place.
            names.push_back(i < builtIn.size() ? builtIn[i] : std::string());
        }
    }
    return Prefabs(names);
}
