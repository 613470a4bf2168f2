/*
 * Level data from JSON becomes scene templates here, and the templates build their objects in code
 * when they are instantiated. Load registers the elevators, the medkit and a fallback sub-area
 * first, then reads the sub-areas, and last the area lists, which refer to sub-areas by template
 * name. Layouts are shared between the sub-areas that name them. Faulty input is logged and
 * replaced by a default or the fallback, so that one bad entry does not discard the rest. A set of
 * already reported enemy kinds persists between builds to keep the log short.
 */
#include "Battle/LevelContent.h"

#include "Battle/Enemy/EnemyData.h"
#include "Battle/Enemy/EnemyTemplates.h"

#include <fstream>
#include <optional>
#include <set>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "Battle/Area.h"
#include "Battle/BattleInteract.h"
#include "Battle/Elevator.h"
#include "Battle/ElevatorStart.h"
#include "Battle/OutOfBoundsProtector.h"
#include "ScriptableObject/AreaData.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "UI/UIBuilder.h"

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Transform;
using nlohmann::json;

namespace {

// Used directly as a number, while the trigger layer is looked up by name through Layer().
constexpr int ObstacleLayer = 12;

// Enemy kinds whose missing template has been logged. The static lives inside the function, so it
// is created on first use and lasts for the whole run.
std::set<std::string>& LoggedKinds() {
    static std::set<std::string> kinds;
    return kinds;
}

// A negative result of the lookup means that the name is not known; the caller's number is used
// then.
int Layer(const char* name, int fallback) {
    int l = engine::PhysicsLayers::NameToLayer(name);
    return l >= 0 ? l : fallback;
}

// Accepts exactly three numbers. [0, 1] and [0, "1", 2] both give nullopt, so the float
// conversions below meet only numbers.
std::optional<glm::vec3> Vec3(const json& j) {
    if (!j.is_array() || j.size() != 3) return std::nullopt;
    for (const auto& v : j)
        if (!v.is_number()) return std::nullopt;
    return glm::vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

// rfind with position 0 is a starts-with test: "Crate3" gets the crate colour, while "BigCrate"
// gets the default at the end. The prefixes are case-sensitive, so renaming a box in a layout can
// change its colour.
Color ColorOfBox(const std::string& name) {
    if (name.rfind("Crate", 0) == 0) return {0.56f, 0.38f, 0.21f, 1.0f};
    if (name.rfind("Pillar", 0) == 0) return {0.52f, 0.5f, 0.56f, 1.0f};
    if (name.rfind("Ground", 0) == 0) return {0.3f, 0.29f, 0.27f, 1.0f};
    return {0.42f, 0.45f, 0.52f, 1.0f};
}

// A solid box on the Obstacle layer: collider, renderer, and (for obstacles) a carve.
GameObject* SolidBox(Scene& scene, Transform* parent, const std::string& name, const glm::vec3& center,
                     const glm::vec3& size, const Color& color, bool obstacle) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->SetLayer(ObstacleLayer);
    go->transform().SetLocalPosition(center);
    // The size goes to the collider and the mesh matrix separately instead of to the transform's
    // scale, which would also stretch any children. Both must get the same size, or the visible
    // box and the solid one differ.
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    if (obstacle) go->AddComponent<engine::NavMeshObstacle>()->size = size;
    auto* r = go->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, color);
    r->SetLocalMatrix(glm::scale(glm::mat4(1.0f), size));
    return go;
}

// Like SolidBox but without collider, obstacle or layer, so it does not block anything. It serves
// for roofs and door panels.
GameObject* VisualBox(Scene& scene, Transform* parent, const std::string& name, const glm::vec3& center,
                      const glm::vec3& size, const Color& color) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->transform().SetLocalPosition(center);
    auto* r = go->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, color);
    r->SetLocalMatrix(glm::scale(glm::mat4(1.0f), size));
    return go;
}

// The exit elevator: a 3 x 3 cabin whose open side faces -z, a door across that side, the
// doorway's blocking collider and the trigger inside.
GameObject* BuildExitElevator(Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateGameObject("ElevatorExit", parent);
    root->SetLayer(Layer("PlayerTrigger", 17));
    auto* trigger = root->AddComponent<engine::BoxCollider>();
    trigger->SetSize({2.0f, 2.0f, 2.0f});
    // A height of 2 centred at y 1 makes the trigger span y 0 to 2. In x it reaches from -1 to 1,
    // clear of the side walls, whose inner faces are at -1.3 and 1.3.
    trigger->SetCenter({0.0f, 1.0f, 0.0f});
    trigger->SetIsTrigger(true);
    auto* elevator = root->AddComponent<Elevator>();
    elevator->_triggerCollider = trigger;

    const Color cabinColor{0.33f, 0.37f, 0.43f, 1.0f};
    GameObject* cabin = scene.CreateGameObject("Cabin", &root->transform());
    Transform* c = &cabin->transform();
    // The slab is 0.2 thick and centred at -0.1, so its top is at y 0, level with the ground. It
    // passes false for the obstacle because a carve here would cut the cabin floor out of the
    // navigation mesh.
    SolidBox(scene, c, "Floor", {0, -0.1f, 0}, {3, 0.2f, 3}, {0.25f, 0.27f, 0.3f, 1.0f}, false);
    SolidBox(scene, c, "WallLeft", {-1.4f, 1.5f, 0}, {0.2f, 3, 3}, cabinColor, true);
    SolidBox(scene, c, "WallRight", {1.4f, 1.5f, 0}, {0.2f, 3, 3}, cabinColor, true);
    SolidBox(scene, c, "WallBack", {0, 1.5f, 1.4f}, {3, 3, 0.2f}, cabinColor, true);
    VisualBox(scene, c, "Roof", {0, 3.05f, 0}, {3, 0.1f, 3}, cabinColor);
    // The pivot is in the middle of the doorway and the panel is centred on it in x and z, so
    // turning this object swings the panel about its vertical centre line.
    GameObject* door = scene.CreateGameObject("Door", c);
    door->transform().SetLocalPosition({0, 0, -1.5f});
    // A revolving door: closed across the doorway at 0 and -180, edge-on at -90.
    VisualBox(scene, &door->transform(), "Panel", {0, 1.5f, 0}, {2.9f, 2.9f, 0.08f}, {0.62f, 0.66f, 0.72f, 1.0f});
    elevator->_rotatorDoor = door;
    elevator->_cabinRoot = cabin;

    // The blocker is an object of its own beside the cabin, not a part of the door, so it does not
    // turn with the panel. It fills the doorway from y 0 to 3 and from z -1.65 to -1.35.
    GameObject* closed = scene.CreateGameObject("ClosedCollider", &root->transform());
    closed->SetLayer(ObstacleLayer);
    closed->transform().SetLocalPosition({0, 1.5f, -1.5f});
    auto* closedCollider = closed->AddComponent<engine::BoxCollider>();
    closedCollider->SetSize({3.0f, 3.0f, 0.3f});
    elevator->_closedCollider = closedCollider;

    GameObject* sparksObject = scene.CreateGameObject("Sparks", &root->transform());
    sparksObject->transform().SetLocalPosition({0, 0.2f, -1.6f});
    auto* sparks = sparksObject->AddComponent<engine::ParticleSystem>();
    // The sparks do not start with the object; once started, they loop. They rise from a strip 2.6
    // wide just outside the door.
    sparks->playOnAwake = false;
    sparks->looping = true;
    sparks->rateOverTime = 18.0f;
    sparks->startLifetime = engine::FloatRange(0.5f, 1.0f);
    sparks->startSpeed = engine::FloatRange(1.0f, 2.5f);
    sparks->startSize = engine::FloatRange(0.05f, 0.12f);
    sparks->startColor = engine::Gradient(Color(0.3f, 1.0f, 0.35f, 1.0f), Color(0.7f, 1.0f, 0.5f, 1.0f));
    sparks->gravityModifier = 0.6f;
    sparks->shape = engine::EmitShape::Box;
    sparks->boxSize = {2.6f, 0.1f, 0.2f};
    // At 18 particles a second living at most 1 second, about 18 exist at once, well below this
    // cap. Raising the rate or the lifetime past a product of 60 would make the cap limit the
    // effect.
    sparks->maxParticles = 60;
    elevator->_openedParticle = sparks;
    return root;
}

// The arrival elevator: starts 8.6 below the floor and 5 behind the origin; its door faces +z.
GameObject* BuildArrivalElevator(Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateGameObject("ElevatorArrival", parent);
    root->transform().SetLocalPosition({0.0f, -8.6f, -5.0f});
    auto* start = root->AddComponent<ElevatorStart>();
    const Color cabinColor{0.33f, 0.37f, 0.43f, 1.0f};
    GameObject* cabin = scene.CreateGameObject("Cabin", &root->transform());
    Transform* c = &cabin->transform();
    // The floor has no collider here, unlike that of the exit cabin, so it does not carry anything
    // by physics.
    VisualBox(scene, c, "Floor", {0, -0.1f, 0}, {3, 0.2f, 3}, {0.25f, 0.27f, 0.3f, 1.0f});
    // No wall of this cabin carves the navigation mesh, in contrast to the walls of the exit.
    SolidBox(scene, c, "WallLeft", {-1.4f, 1.5f, 0}, {0.2f, 3, 3}, cabinColor, false);
    SolidBox(scene, c, "WallRight", {1.4f, 1.5f, 0}, {0.2f, 3, 3}, cabinColor, false);
    SolidBox(scene, c, "WallBack", {0, 1.5f, -1.4f}, {3, 3, 0.2f}, cabinColor, false);
    VisualBox(scene, c, "Roof", {0, 3.05f, 0}, {3, 0.1f, 3}, cabinColor);
    GameObject* door = scene.CreateGameObject("Door", c);
    door->transform().SetLocalPosition({0, 0, 1.5f});
    VisualBox(scene, &door->transform(), "Panel", {0, 1.5f, 0}, {2.9f, 2.9f, 0.08f}, {0.62f, 0.66f, 0.72f, 1.0f});
    // An empty child of the cabin, so it follows the cabin's movement; ElevatorStart receives it
    // along with the door and the cabin.
    GameObject* rootForPlayer = scene.CreateGameObject("RootForPlayer", c);
    start->_rotatorDoor = door;
    start->_cabinRoot = cabin;
    start->_rootForPlayer = rootForPlayer;
    return root;
}

// The root carries the trigger and the base plate, the cross is a child of its own, and a canvas
// above shows a slider. BattleInteract is added last because it is given the canvas, the slider
// and the model.
GameObject* BuildMedkit(Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateGameObject("Medkit", parent);
    root->SetLayer(Layer("PlayerTrigger", 17));
    auto* trigger = root->AddComponent<engine::SphereCollider>();
    trigger->SetRadius(1.5f);
    trigger->SetIsTrigger(true);
    auto* base = root->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Cylinder, Color(0.35f, 0.37f, 0.4f, 1.0f));
    // The scale applies first and the lift second. In the reverse order the lift would be scaled
    // too, and 0.1 would shrink to 0.01.
    base->SetLocalMatrix(glm::translate(glm::mat4(1.0f), {0, 0.1f, 0}) * glm::scale(glm::mat4(1.0f), {1.4f, 0.1f, 1.4f}));

    GameObject* model = scene.CreateGameObject("Model", &root->transform());
    model->transform().SetLocalPosition({0, 1.0f, 0});
    const Color green{0.2f, 0.85f, 0.3f, 1.0f};
    // Two bars of 0.8 x 0.26 x 0.26, one lying and one upright, cross at their centres and form a
    // single mesh, so one renderer draws both.
    auto cross = engine::Mesh::Compose(
        "MedkitCross", {{engine::PrimitiveType::Box, glm::scale(glm::mat4(1.0f), {0.8f, 0.26f, 0.26f}), green},
                        {engine::PrimitiveType::Box, glm::scale(glm::mat4(1.0f), {0.26f, 0.8f, 0.26f}), green}});
    model->AddComponent<engine::MeshRenderer>()->SetMesh(cross);

    // UIBuilder takes a style table; the medkit needs no named styles, so an empty object is
    // passed.
    nlohmann::json noStyles = nlohmann::json::object();
    UIBuilder b(scene, noStyles);
    engine::ui::Canvas* canvas = b.Canvas(&root->transform(), "Canvas", 0);
    canvas->renderMode = engine::ui::RenderMode::WorldSpace;
    // Canvas units shrink to hundredths of a world unit: the 140 x 24 rectangle below appears 1.4
    // wide and 0.24 high.
    canvas->worldScale = 0.01f;
    canvas->transform().SetLocalPosition({0, 2.2f, 0});
    UIBuilder::RectOf(&canvas->gameObject())->SetSizeDelta({140.0f, 24.0f});
    engine::ui::Slider* slider = b.Slider(&canvas->transform(), "Slider", "");
    UIBuilder::RectOf(&slider->gameObject())->Stretch();
    // The slider is a display only and must not react to input.
    slider->SetInteractable(false);

    auto* interact = root->AddComponent<BattleInteract>();
    interact->_canvas = canvas;
    interact->_slider = slider;
    interact->_modelTransform = model;
    return root;
}

// Runs on each instantiation of a sub-area template and reads nothing from disk: the definition
// and its layout were checked when they were loaded. The Area component gets its references as the
// parts are created.
GameObject* BuildSubArea(Scene& scene, Transform* parent, const SubAreaDefinition& subArea) {
    GameObject* root = scene.CreateGameObject(subArea.id, parent);
    auto* area = root->AddComponent<Area>();
    area->_maxEnemyCount = subArea.killTarget;
    area->_isBoss = subArea.boss;
    // Only the template's name is stored for the arrival elevator, whereas the exit elevator is
    // instantiated below as part of the sub-area.
    area->_elevatorStartPrefab = LevelContent::ArrivalElevatorTemplate;
    Transform* r = &root->transform();
    const LevelLayout* layout = subArea.layout.get();
    if (!layout) return root;  // never registered without one

    // The ground's pivot stays at the origin, so that moving it to z -3 keeps the walled space covered.
    GameObject* ground = scene.CreateGameObject("Ground", r);
    ground->SetLayer(ObstacleLayer);
    auto* groundCollider = ground->AddComponent<engine::BoxCollider>();
    groundCollider->SetSize(layout->ground.size);
    // The offset goes into the collider and the mesh matrix, not into the transform. Both use the
    // same centre and size to keep the visible ground and the solid ground together.
    groundCollider->SetCenter(layout->ground.center);
    auto* groundRenderer = ground->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, ColorOfBox("Ground"));
    groundRenderer->SetLocalMatrix(glm::translate(glm::mat4(1.0f), layout->ground.center) *
                                   glm::scale(glm::mat4(1.0f), layout->ground.size));
    groundRenderer->SetCastShadows(false);
    area->_groundTransform = ground;

    GameObject* solids = scene.CreateGameObject("Walls", r);
    for (const LevelBox& b : layout->boxes)
        SolidBox(scene, &solids->transform(), b.name, b.center, b.size, ColorOfBox(b.name), b.obstacle);

    // The elevator templates must be registered before a sub-area is built. If Instantiate returns
    // null, the area is still completed, but without an exit elevator.
    if (GameObject* exit = scene.Instantiate(LevelContent::ExitElevatorTemplate, r)) {
        exit->transform().SetLocalPosition(layout->exit);
        area->_elevator = exit->GetComponent<Elevator>();
    }
    GameObject* spawnPoint = scene.CreateGameObject("BossSpawnPoint", r);
    spawnPoint->transform().SetLocalPosition(layout->bossSpawnPoint);
    area->_bossSpawnPoint = spawnPoint;

    GameObject* outOfBounds = scene.CreateGameObject("OutOfBounds", r);
    outOfBounds->SetLayer(Layer("PlayerTrigger", 17));
    // For a layout file without "outOfBounds", the centre and size are the initial values of
    // LevelLayout.
    outOfBounds->transform().SetLocalPosition(layout->outOfBoundsCenter);
    auto* oob = outOfBounds->AddComponent<engine::BoxCollider>();
    oob->SetSize(layout->outOfBoundsSize);
    oob->SetIsTrigger(true);
    outOfBounds->AddComponent<OutOfBoundsProtector>();

    GameObject* enemies = scene.CreateGameObject("Enemies", r);
    for (const SubAreaPlacement& p : subArea.enemies) {
        // A record is kept for each placement, whether or not an enemy could be created; its enemy
        // field is set only on success.
        EnemyPlacement record;
        record.kind = p.kind;
        // The index is not tested here. Load has already dropped placements whose spot lies
        // outside the layout's list.
        record.position = layout->spots[size_t(p.spot)];
        // Without patrol points the enemy gets two, 2.5 to either side in x: a spot at x 3 yields
        // 0.5 and 5.5.
        record.patrolPoints = p.patrolPoints.empty()
                                  ? std::vector<glm::vec3>{record.position - glm::vec3(2.5f, 0, 0),
                                                           record.position + glm::vec3(2.5f, 0, 0)}
                                  : p.patrolPoints;
        record.keys = p.keys;
        record.facing = p.facing;
        record.state = p.state;
        record.pingPong = p.pingPong;
        const std::string templateName = "Enemy/" + p.kind;
        // The test is made when the sub-area is built, not when it is loaded, so enemy templates
        // may be registered after Load has run.
        if (Scene::HasTemplate(templateName)) {
            if (GameObject* enemy = scene.Instantiate(templateName, &enemies->transform())) {
                // Enemy roots are never turned: the facing goes on the model.
                EnemyTemplates::ApplyPlacement(*enemy, record);
                record.enemy = enemy;
            }
        } else if (LoggedKinds().insert(p.kind).second) {
            // insert reports true only for a kind that is new to the set, so a missing template is
            // logged once, however many placements and sub-areas ask for it.
            engine::Log::Info("LevelContent: no template \"{0}\" yet; sub-areas hold no such enemy.", templateName);
        }
        area->_placements.push_back(std::move(record));
    }
    return root;
}

void RegisterSubArea(const SubAreaDefinition& subArea, const std::string& templateName) {
    // The lambda captures the definition by value because it runs long after the caller's local
    // variable is gone. The layout inside is a shared pointer, so the copy does not duplicate the
    // boxes.
    Scene::RegisterTemplate(templateName, [subArea](Scene& s, Transform* parent) { return BuildSubArea(s, parent, subArea); });
}

// The hall without anything in it, built in when even its layout cannot be read.
std::shared_ptr<LevelLayout> BuiltInLayout() {
    auto l = std::make_shared<LevelLayout>();
    l->name = "built-in";
    // The ground's top is at y 0, since it is 1 thick and centred at -0.5. In z it runs from -12
    // to 40, which extends beyond the walls and under the exit cabin.
    l->ground = {"Ground", {0, -0.5f, 14.0f}, {22, 1, 52}, false};
    // The far wall consists of two pieces ending at x -1.5 and 1.5. The 3-wide gap between them is
    // the doorway of the exit, whose cabin at z 37 begins at 35.5, where the wall ends.
    l->boxes = {{"WallLeft", {-9.25f, 1.5f, 14}, {0.5f, 3, 43}, true},
                {"WallRight", {9.25f, 1.5f, 14}, {0.5f, 3, 43}, true},
                {"WallBack", {0, 1.5f, -7.25f}, {19, 3, 0.5f}, true},
                {"WallFarLeft", {-5.5f, 1.5f, 35.25f}, {8, 3, 0.5f}, true},
                {"WallFarRight", {5.5f, 1.5f, 35.25f}, {8, 3, 0.5f}, true}};
    l->exit = {0, 0, 37};
    l->bossSpawnPoint = {0, 0, 24};
    // The spots zigzag down the hall: index 0 is at x -3, z 11, index 1 at x 3, z 13.5, and index
    // 7 at x 3, z 28.5.
    for (int i = 0; i < LevelContent::SpotCount; ++i) l->spots.push_back({i % 2 ? 3.0f : -3.0f, 0, 11.0f + 2.5f * float(i)});
    return l;
}

// On failure, reason holds the text for the caller's log message. A document that parses but is
// not an object has already been moved into out by then, so out is meaningful only when the result
// is true.
bool ReadJson(const std::filesystem::path& path, json& out, std::string& reason) {
    std::optional<json> read = engine::JsonReader::ReadFile(path, reason);
    if (!read) return false;
    out = std::move(*read);
    if (!out.is_object()) {
        reason = "it is not a JSON object";
        return false;
    }
    return true;
}

// These names also form the template names "Enemy/" + kind, so a new kind needs an entry here as
// well as a template. The boss is not among them; a sub-area asks for it through its own flag.
bool ValidKind(const std::string& kind) {
    return kind == "Normal" || kind == "NormalMelee" || kind == "Fat" || kind == "Elite" || kind == "NormalRifle" ||
           kind == "FatBomber";
}

}  // namespace

// Only the memory of logged kinds is cleared; registered templates stay.
void LevelContent::ResetForTests() { LoggedKinds().clear(); }

// All or nothing: the first fault is logged and gives a null pointer, so a caller does not receive
// a half-filled layout.
std::shared_ptr<LevelLayout> LevelContent::LoadLayout(const std::filesystem::path& path) {
    json doc;
    std::string reason;
    if (!ReadJson(path, doc, reason)) {
        engine::Log::Error("LevelContent: layout {0} cannot be read: {1}.", path.string(), reason);
        return nullptr;
    }
    auto layout = std::make_shared<LevelLayout>();
    layout->name = doc.value("name", path.stem().string());
    // Logs and returns nullptr, which lets each check below report and leave in one statement.
    auto fail = [&](const std::string& what) {
        engine::Log::Error("LevelContent: layout {0}: {1}.", path.string(), what);
        return nullptr;
    };
    auto readBox = [&](const json& b, LevelBox& out) {
        if (!b.is_object()) return false;
        // contains comes first because operator[] on a const json requires the key to exist.
        auto c = b.contains("center") ? Vec3(b["center"]) : std::nullopt;
        auto s = b.contains("size") ? Vec3(b["size"]) : std::nullopt;
        if (!c || !s) return false;
        // The output is written only once both vectors are valid. The name and the obstacle flag
        // are optional: a box without the flag carves the navigation mesh.
        out.center = *c;
        out.size = *s;
        out.name = b.contains("name") && b["name"].is_string() ? b["name"].get<std::string>() : "Box";
        out.obstacle = b.contains("obstacle") && b["obstacle"].is_boolean() ? b["obstacle"].get<bool>() : true;
        return true;
    };
    if (!doc.contains("boxes") || !doc["boxes"].is_array()) return fail("\"boxes\" is missing or not a list");
    for (const json& b : doc["boxes"]) {
        LevelBox box;
        if (!readBox(b, box)) return fail("a box has no valid \"center\" or \"size\"");
        layout->boxes.push_back(box);
    }
    if (!doc.contains("ground") || !readBox(doc["ground"], layout->ground)) return fail("\"ground\" is missing or malformed");
    // Replaces whatever name the file gives, or the default "Box".
    layout->ground.name = "Ground";
    auto exit = doc.contains("exit") ? Vec3(doc["exit"]) : std::nullopt;
    auto boss = doc.contains("bossSpawnPoint") ? Vec3(doc["bossSpawnPoint"]) : std::nullopt;
    if (!exit) return fail("\"exit\" is missing or not a point");
    if (!boss) return fail("\"bossSpawnPoint\" is missing or not a point");
    layout->exit = *exit;
    layout->bossSpawnPoint = *boss;
    // Placements refer to spots by index, so the count is fixed and a shorter or longer list
    // rejects the layout. The built-in layout fills the same number.
    if (!doc.contains("spots") || !doc["spots"].is_array() || doc["spots"].size() != size_t(SpotCount))
        return fail("\"spots\" must list 8 points");
    for (const json& p : doc["spots"]) {
        auto v = Vec3(p);
        if (!v) return fail("a spot is not a point");
        layout->spots.push_back(*v);
    }
    // The block may be absent, but when it is present it must be valid; a malformed one rejects
    // the whole layout.
    if (doc.contains("outOfBounds")) {
        LevelBox oob;
        if (!readBox(doc["outOfBounds"], oob)) return fail("\"outOfBounds\" is malformed");
        layout->outOfBoundsCenter = oob.center;
        layout->outOfBoundsSize = oob.size;
    }
    return layout;
}

// Only the recipes are stored here; objects appear when a template is instantiated. The lambdas
// capture nothing, so they do not depend on Load's data.
void LevelContent::RegisterElevatorTemplates() {
    Scene::RegisterTemplate(ExitElevatorTemplate, [](Scene& s, Transform* p) { return BuildExitElevator(s, p); });
    Scene::RegisterTemplate(ArrivalElevatorTemplate, [](Scene& s, Transform* p) { return BuildArrivalElevator(s, p); });
    Scene::RegisterTemplate(MedkitTemplate, [](Scene& s, Transform* p) { return BuildMedkit(s, p); });
}

// The order matters: templates first, then the fallback, then the sub-areas, and only then the
// lists that look them up. The result has at least one world and a tutorial on each path,
// including that of an unreadable file.
LevelContentData LevelContent::Load(const std::filesystem::path& dataDir) {
    RegisterElevatorTemplates();
    LevelContentData result;
    const std::filesystem::path levels = dataDir / "levels";
    // Layouts already read, by name. Sub-areas with the same layout share one const object, and
    // its file is read once.
    std::map<std::string, std::shared_ptr<const LevelLayout>> layouts;
    // Failures are remembered too, so a bad layout named by ten sub-areas is read and reported by
    // LoadLayout only once.
    std::set<std::string> badLayouts;
    auto layoutNamed = [&](const std::string& name) -> std::shared_ptr<const LevelLayout> {
        if (auto it = layouts.find(name); it != layouts.end()) return it->second;
        if (badLayouts.count(name)) return nullptr;
        // Layout names are file names inside the layouts folder, nothing else.
        if (name.empty() || name.find_first_of("/\\.") != std::string::npos) {
            // "hall" leads to layouts/hall.json, while "hall.json" and "../hall" are refused. An
            // empty name, which a sub-area without a \"layout\" passes, ends here as well.
            badLayouts.insert(name);
            return nullptr;
        }
        auto l = LoadLayout(levels / "layouts" / (name + ".json"));
        if (!l) {
            badLayouts.insert(name);
            return nullptr;
        }
        return layouts[name] = l;
    };

    // Registered before worlds.json is opened, because the error path below already refers to it
    // by name.
    SubAreaDefinition fallback;
    fallback.id = "Fallback";
    fallback.layout = layoutNamed("hall");
    // The compiled-in hall needs no file, so the fallback has a layout even if the data folder is
    // empty.
    if (!fallback.layout) fallback.layout = BuiltInLayout();
    RegisterSubArea(fallback, FallbackTemplate);

    const std::filesystem::path worldsPath = levels / "worlds.json";
    const std::string source = worldsPath.string();
    json doc;
    std::string reason;
    if (!ReadJson(worldsPath, doc, reason)) {
        engine::Log::Error("LevelContent: {0} cannot be read: {1}. One area of two empty sub-areas is played instead, and the saved progress is left alone.",
                           source, reason);
        // One AreaData serves as both the only world and the tutorial; the two pointers share the
        // object, so a change through one shows in the other.
        auto world = std::make_shared<AreaData>();
        world->_areaContainers.push_back(AreaContainer{{FallbackTemplate, FallbackTemplate}});
        result.worlds.push_back(world);
        result.tutorial = world;
        // Tells the caller that the worlds in the result are substitutes and not those of the
        // data.
        result.fallback = true;
        return result;
    }

    // Ids that received a template. Sub-areas skipped below are absent from it, which is how the
    // area lists know to use the fallback.
    std::set<std::string> registered;
    if (doc.contains("subAreas") && doc["subAreas"].is_object()) {
        for (auto& [id, e] : doc["subAreas"].items()) {
            SubAreaDefinition subArea;
            subArea.id = id;
            if (!e.is_object()) {
                engine::Log::Error("LevelContent: {0}: sub-area \"{1}\" is not an object; the fallback takes its place.", source, id);
                continue;
            }
            // A missing or non-text layout becomes an empty name, which layoutNamed turns down, so
            // one check covers these cases and an unreadable file.
            const std::string layoutName = e.contains("layout") && e["layout"].is_string() ? e["layout"].get<std::string>() : "";
            subArea.layout = layoutNamed(layoutName);
            if (!subArea.layout) {
                engine::Log::Error("LevelContent: {0}: sub-area \"{1}\" names the layout \"{2}\", which cannot be used; the fallback takes its place.",
                                   source, id, layoutName);
                continue;
            }
            // A number written as 30.0 counts as floating point in this library and is refused; it
            // must be written 30.
            if (e.contains("killTarget") && e["killTarget"].is_number_integer()) {
                subArea.killTarget = e["killTarget"].get<int>();
            } else {
                engine::Log::Error("LevelContent: {0}: sub-area \"{1}\": \"killTarget\" is missing or not an integer; 0 is used.", source, id);
            }
            if (e.contains("boss")) {
                if (e["boss"].is_boolean()) subArea.boss = e["boss"].get<bool>();
                else engine::Log::Error("LevelContent: {0}: sub-area \"{1}\": \"boss\" is not true or false; false is used.", source, id);
            }
            // Leaving the list out is allowed and not logged; a value of another type is logged
            // and treated as empty.
            const json enemies = e.contains("enemies") ? e["enemies"] : json::array();
            if (!enemies.is_array())
                engine::Log::Error("LevelContent: {0}: sub-area \"{1}\": \"enemies\" is not a list; it holds none.", source, id);
            // The conditional produces a temporary, and the range-based for keeps it alive until
            // the loop ends.
            for (const json& p : enemies.is_array() ? enemies : json::array()) {
                SubAreaPlacement placement;
                // Every unusable form, such as a non-object, a missing key or a fraction, becomes
                // -1 and fails the range test below. Past that test p is known to be an object.
                int spot = p.is_object() && p.contains("spot") && p["spot"].is_number_integer() ? p["spot"].get<int>() : -1;
                if (spot < 0 || spot >= int(subArea.layout->spots.size())) {
                    engine::Log::Error("LevelContent: {0}: sub-area \"{1}\": a placement has no valid spot (0..7); it is skipped.", source, id);
                    continue;
                }
                placement.spot = spot;
                placement.kind = p.contains("kind") && p["kind"].is_string() ? p["kind"].get<std::string>() : "";
                if (!ValidKind(placement.kind)) {
                    engine::Log::Error("LevelContent: {0}: sub-area \"{1}\": the enemy kind \"{2}\" is unknown; a Normal takes its place.",
                                       source, id, placement.kind);
                    // An unknown kind costs only its type: the enemy stays, so the number of
                    // placements still fits the kill target set in the data.
                    placement.kind = "Normal";
                }
                // From here on the fields are optional. An absent one keeps its default silently;
                // a present but invalid one is logged and also keeps the default, without dropping
                // the placement.
                if (p.contains("keys")) {
                    if (p["keys"].is_number_integer() && p["keys"].get<int>() >= 0) placement.keys = p["keys"].get<int>();
                    else engine::Log::Error("LevelContent: {0}: sub-area \"{1}\": \"keys\" is not a count; 0 is used.", source, id);
                }
                if (p.contains("facing")) {
                    if (p["facing"].is_number() && std::isfinite(p["facing"].get<double>())) placement.facing = p["facing"].get<float>();
                    else engine::Log::Error("LevelContent: {0}: sub-area \"{1}\": \"facing\" is not a number; -z is used.", source, id);
                }
                if (p.contains("state")) {
                    // The text is parsed only if the value is a string; otherwise the result is
                    // nullopt, as for a word that ParseState does not accept.
                    std::optional<EnemyState> state = p["state"].is_string() ? EnemyData::ParseState(p["state"].get<std::string>()) : std::nullopt;
                    if (state) placement.state = *state;
                    else engine::Log::Error("LevelContent: {0}: sub-area \"{1}\": \"state\" is not Idle or Patrol; Idle is used.", source, id);
                }
                if (p.contains("patrol")) {
                    bool ok = p["patrol"].is_array();
                    // Points are gathered apart from the placement, so that one bad point discards
                    // the whole route rather than leaving its first half. An empty list is
                    // accepted and later gets the two default points in BuildSubArea.
                    std::vector<glm::vec3> points;
                    for (const json& q : ok ? p["patrol"] : json::array()) {
                        if (!q.is_array() || q.size() != 3 || !q[0].is_number() || !q[1].is_number() || !q[2].is_number()) {
                            ok = false;
                            break;
                        }
                        points.emplace_back(q[0].get<float>(), q[1].get<float>(), q[2].get<float>());
                    }
                    if (ok) placement.patrolPoints = points;
                    else engine::Log::Error("LevelContent: {0}: sub-area \"{1}\": \"patrol\" is not a list of points; the spot +- 2.5 in x is used.", source, id);
                }
                if (p.contains("pingPong")) {
                    if (p["pingPong"].is_boolean()) placement.pingPong = p["pingPong"].get<bool>();
                    else engine::Log::Error("LevelContent: {0}: sub-area \"{1}\": \"pingPong\" is not true or false; a loop is used.", source, id);
                }
                subArea.enemies.push_back(placement);
            }
            // The prefix must match the one that readAreas puts before an id, or the area lists
            // would name templates that do not exist.
            RegisterSubArea(subArea, "SubArea/" + id);
            registered.insert(id);
            result.subAreas[id] = subArea;
        }
    } else {
        engine::Log::Error("LevelContent: {0}: \"subAreas\" is missing or not an object.", source);
    }

    // Turns a list of areas, each a list of ids, into AreaData. The result is not null even for a
    // value of the wrong type; it merely has no areas then.
    auto readAreas = [&](const json& list, const std::string& where) {
        auto data = std::make_shared<AreaData>();
        if (!list.is_array()) {
            engine::Log::Error("LevelContent: {0}: {1} is not a list of areas.", source, where);
            return data;
        }
        for (const json& area : list) {
            AreaContainer container;
            if (!area.is_array()) {
                engine::Log::Error("LevelContent: {0}: an area of {1} is not a list of sub-area ids; it holds the fallback.", source, where);
                // The bad area keeps its place with one fallback sub-area, so the areas after it
                // do not move up.
                container.subLevels.push_back(FallbackTemplate);
            } else {
                for (const json& id : area) {
                    // An entry that is not text becomes an empty name and is looked up like the
                    // others. With ids "a" and "x", of which only "a" is registered, the area
                    // holds SubArea/a and then the fallback.
                    std::string name = id.is_string() ? id.get<std::string>() : "";
                    if (registered.count(name)) {
                        container.subLevels.push_back("SubArea/" + name);
                    } else {
                        engine::Log::Error("LevelContent: {0}: the sub-area \"{1}\" in {2} is not defined or cannot be built; the fallback takes its place.",
                                           source, name, where);
                        container.subLevels.push_back(FallbackTemplate);
                    }
                }
            }
            data->_areaContainers.push_back(container);
        }
        return data;
    };

    // This also runs when \"subAreas\" was unusable. No id is registered then, so the worlds keep
    // their shape but consist of fallbacks.
    if (doc.contains("worlds") && doc["worlds"].is_array() && !doc["worlds"].empty()) {
        int w = 0;
        // The counter is raised before use, so the messages number the worlds from 1.
        for (const json& world : doc["worlds"]) result.worlds.push_back(readAreas(world, "world " + std::to_string(++w)));
    } else {
        engine::Log::Error("LevelContent: {0}: \"worlds\" is missing or empty; one area of two empty sub-areas is played instead.", source);
        auto world = std::make_shared<AreaData>();
        world->_areaContainers.push_back(AreaContainer{{FallbackTemplate, FallbackTemplate}});
        result.worlds.push_back(world);
        // Set only when the list of worlds itself had to be replaced. Single fallback sub-areas,
        // or a missing tutorial, leave the flag as it is.
        result.fallback = true;
    }
    // Without the key the field keeps its initial value, and the log message is the only other
    // trace.
    if (doc.contains("replacedFirstWorld")) result.replacedFirstWorld = readAreas(doc["replacedFirstWorld"], "the replaced first world");
    else engine::Log::Error("LevelContent: {0}: \"replacedFirstWorld\" is missing; the first world stays after the last.", source);
    if (doc.contains("tutorial")) {
        result.tutorial = readAreas(doc["tutorial"], "the tutorial");
    } else {
        // A missing tutorial gets an AreaData of its own with one area, so the pointer is set here
        // too.
        engine::Log::Error("LevelContent: {0}: \"tutorial\" is missing; the tutorial plays two empty sub-areas.", source);
        auto tutorial = std::make_shared<AreaData>();
        tutorial->_areaContainers.push_back(AreaContainer{{FallbackTemplate, FallbackTemplate}});
        result.tutorial = tutorial;
    }
    return result;
}
