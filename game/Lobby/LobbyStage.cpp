/*
 * Builds the lobby's character preview and the small weapon models it can hold.
 * RegisterWeaponPreviewTemplates composes one mesh per weapon and registers a template that makes
 * an object with it. BuildLobbyStage then sets up light, floor, pedestal and character, builds the
 * rig, and hangs hidden skin objects on its parts. For the limbs, the viewer gets the right-hand
 * skins, and the left-hand ones get mirrors that point at them. The rig must be built before the
 * skins are attached.
 */
#include "Lobby/LobbyStage.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Battle/RigRenderers.h"
#include "Lobby/SkinMirror.h"
#include "Lobby/SkinViewer.h"
#include "Lobby/SkinViewerAnimator.h"
#include "ScriptableObject/WeaponPrefabs.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/CharacterRig.h"
#include "engine/anim/RigProfile.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using engine::GameObject;
using engine::PrimitiveType;
using engine::Scene;
using engine::Transform;

namespace {
glm::mat4 Place(glm::vec3 position, glm::vec3 scale, glm::vec3 euler = glm::vec3(0.0f)) {
    // Read from right to left: scale, then turn, then move, so the position is not affected by the
    // scale. The angles are in degrees.
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::quat(glm::radians(euler))) *
           glm::scale(glm::mat4(1.0f), scale);
}

// Small models held in the preview's right hand, pointing forward (+z) from the grip.
engine::MeshRef WeaponModel(const std::string& name, const engine::Color& body, const engine::Color& accent) {
    using P = engine::Mesh::Part;
    const engine::Color grip(0.16f, 0.12f, 0.09f, 1.0f);
    std::vector<P> parts;
    // Only the start of the name picks the shape, so Pistol1 and Pistol2 differ in colour alone.
    if (name.starts_with("Pistol")) {
        parts = {P{PrimitiveType::Box, Place({0, 0.05f, 0.08f}, {0.06f, 0.08f, 0.26f}), body},
                 P{PrimitiveType::Box, Place({0, -0.03f, 0.0f}, {0.05f, 0.14f, 0.07f}, {-12, 0, 0}), grip},
                 P{PrimitiveType::Box, Place({0, 0.1f, 0.18f}, {0.03f, 0.02f, 0.04f}), accent}};
    } else if (name.starts_with("Shotgun")) {
        // A cylinder stands along y; 90 degrees about x lays it along z as the barrel.
        parts = {P{PrimitiveType::Cylinder, Place({0, 0.05f, 0.3f}, {0.07f, 0.28f, 0.07f}, {90, 0, 0}), body},
                 P{PrimitiveType::Box, Place({0, 0.0f, -0.05f}, {0.08f, 0.12f, 0.3f}), grip},
                 P{PrimitiveType::Box, Place({0, -0.01f, 0.22f}, {0.09f, 0.07f, 0.16f}), accent}};
    } else if (name.starts_with("Rifle")) {
        parts = {P{PrimitiveType::Box, Place({0, 0.04f, 0.2f}, {0.07f, 0.1f, 0.5f}), body},
                 P{PrimitiveType::Cylinder, Place({0, 0.05f, 0.55f}, {0.035f, 0.14f, 0.035f}, {90, 0, 0}), accent},
                 P{PrimitiveType::Box, Place({0, -0.07f, 0.12f}, {0.05f, 0.16f, 0.07f}, {15, 0, 0}), accent},
                 P{PrimitiveType::Box, Place({0, 0.0f, -0.12f}, {0.06f, 0.12f, 0.18f}), grip}};
    } else {
        // Any other name gets this round shape, here the two grenades.
        parts = {P{PrimitiveType::Sphere, Place({0, 0.02f, 0.04f}, {0.13f, 0.15f, 0.13f}), body},
                 P{PrimitiveType::Cylinder, Place({0, 0.12f, 0.04f}, {0.04f, 0.025f, 0.04f}), accent},
                 P{PrimitiveType::Box, Place({0.04f, 0.13f, 0.04f}, {0.06f, 0.015f, 0.015f}), accent}};
    }
    // The parts become one mesh, so a weapon needs just one renderer.
    return engine::Mesh::Compose("WeaponPreview/" + name, parts);
}

GameObject* Skin(Scene& scene, engine::CharacterRig& rig, engine::RigPartId part, const char* name, glm::vec3 position,
                 glm::vec3 scale) {
    Transform* t = rig.PartTransform(part);
    // A rig without this part gives null, which the callers accept.
    if (!t) return nullptr;
    GameObject* o = scene.CreateGameObject(name, t);
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalScale(scale);
    // Starts disabled and without a mesh, so nothing shows until a skin is given to it.
    o->AddComponent<engine::MeshRenderer>()->SetEnabled(false);
    return o;
}
}  // namespace

void RegisterWeaponPreviewTemplates() {
    struct Look {
        const char* name;
        engine::Color body, accent;
    };
    const Look looks[] = {
        {"Pistol1", {0.35f, 0.36f, 0.4f, 1}, {0.15f, 0.15f, 0.17f, 1}}, {"Pistol2", {0.75f, 0.62f, 0.25f, 1}, {0.3f, 0.3f, 0.32f, 1}},
        {"Shotgun1", {0.3f, 0.3f, 0.33f, 1}, {0.45f, 0.3f, 0.18f, 1}}, {"Shotgun2", {0.2f, 0.22f, 0.26f, 1}, {0.7f, 0.2f, 0.15f, 1}},
        {"Rifle1", {0.25f, 0.3f, 0.22f, 1}, {0.12f, 0.12f, 0.13f, 1}},  {"Rifle2", {0.8f, 0.8f, 0.82f, 1}, {0.2f, 0.45f, 0.85f, 1}},
        {"Grenade1", {0.3f, 0.4f, 0.2f, 1}, {0.6f, 0.6f, 0.6f, 1}},    {"Grenade2", {0.6f, 0.15f, 0.12f, 1}, {0.85f, 0.75f, 0.2f, 1}},
    };
    for (const Look& look : looks) {
        engine::MeshRef mesh = WeaponModel(look.name, look.body, look.accent);
        std::string name = std::string("WeaponPreview/") + look.name;
        // Captured by value because the template may run after the loop's variables are gone; the
        // objects made from it use the same mesh.
        Scene::RegisterTemplate(name, [mesh, name](Scene& s, Transform* parent) {
            GameObject* o = s.CreateGameObject(name, parent);
            o->AddComponent<engine::MeshRenderer>()->SetMesh(mesh);
            return o;
        });
    }
}

LobbyStage BuildLobbyStage(Scene& scene, Transform* parent, const std::filesystem::path& dataDir,
                           std::shared_ptr<const WeaponPrefabs> weaponPrefabs) {
    RegisterWeaponPreviewTemplates();
    LobbyStage stage;
    // Placed so that, through the lobby camera, the character's feet stand just above the stats
    // line and its head stays under the top buttons.
    GameObject* root = scene.CreateGameObject("LobbyStage", parent);
    root->transform().SetPosition({0.0f, 1.5f, -0.5f});
    stage.root = root;
    GameObject* light = scene.CreateGameObject("Light", &root->transform());
    // Pitch 50 and yaw -30 in degrees; the quaternion takes radians.
    light->transform().SetLocalRotation(glm::quat(glm::radians(glm::vec3(50.0f, -30.0f, 0.0f))));
    light->AddComponent<engine::Light>();
    GameObject* floor = scene.CreateGameObject("Floor", &root->transform());
    floor->transform().SetLocalPosition({0.0f, -0.01f, 6.0f});
    floor->transform().SetLocalScale({4.0f, 1.0f, 4.0f});
    floor->AddComponent<engine::MeshRenderer>(PrimitiveType::Plane, engine::Color(0.2f, 0.23f, 0.3f, 1.0f));
    GameObject* disc = scene.CreateGameObject("Pedestal", &root->transform());
    disc->transform().SetLocalPosition({0.0f, -0.02f, 0.0f});
    disc->transform().SetLocalScale({0.9f, 0.04f, 0.9f});
    disc->AddComponent<engine::MeshRenderer>(PrimitiveType::Cylinder, engine::Color(0.3f, 0.34f, 0.44f, 1.0f));

    GameObject* character = scene.CreateGameObject("CharacterPreview", &root->transform());
    // Half a turn plus 20 degrees: a +z front ends up at about (-0.34, 0, -0.94), facing -z and
    // slightly aside.
    character->transform().SetLocalRotation(glm::quat(glm::radians(glm::vec3(0.0f, 200.0f, 0.0f))));
    auto* animator = character->AddComponent<engine::Animator>();
    if (auto controller = engine::AnimatorController::Load((dataDir / "anim" / "preview.json").string()))
        animator->SetRuntimeAnimatorController(controller);
    auto* rig = character->AddComponent<engine::CharacterRig>();
    // Build takes the profile by name, so it must be loaded first; the search avoids reading the
    // file again when the profile is already known.
    if (!engine::RigProfile::Find("player")) engine::RigProfile::LoadAll((dataDir / "rig.json").string());
    rig->Build("player");
    // Needs the parts that Build has just made, as do the socket and skins below.
    RigRenderers::Add(*rig);
    auto* animation = character->AddComponent<SkinViewerAnimator>();
    animation->_animator = animator;
    animation->_rig = rig;
    auto* viewer = character->AddComponent<SkinViewer>();
    viewer->_animation = animation;
    viewer->_weaponPrefabs = std::move(weaponPrefabs);
    // Without a socket the viewer's weapon slot is left as it was.
    if (Transform* socket = rig->WeaponSocket()) viewer->_rootWeaponSlot = &socket->gameObject();
    using engine::RigPartId;
    // Passes null on, so a missing part leaves that skin empty instead of crashing.
    auto renderer = [](GameObject* o) { return o ? o->GetComponent<engine::MeshRenderer>() : nullptr; };
    // Skins are children of rig parts, so they move with the animation; the offsets are in the
    // part's own space.
    viewer->_head = renderer(Skin(scene, *rig, RigPartId::Head, "HeadSkin", {0, 0.15f, 0}, glm::vec3(0.62f)));
    viewer->_torso = renderer(Skin(scene, *rig, RigPartId::Body, "TorsoSkin", {0, 0.3f, 0}, {0.78f, 0.8f, 0.8f}));
    viewer->_legs = renderer(Skin(scene, *rig, RigPartId::LegRight, "LegsSkin", {0, -0.45f, 0}, {0.85f, 1.05f, 0.75f}));
    viewer->_gloves = renderer(Skin(scene, *rig, RigPartId::ArmRight, "GlovesSkin", {0, -0.6f, 0}, glm::vec3(0.8f)));
    viewer->_boots = renderer(Skin(scene, *rig, RigPartId::LegRight, "BootsSkin", {0, -0.86f, 0.04f}, glm::vec3(0.8f)));
    // Left limbs repeat the right ones' place and size. The mirror copies the handle at this
    // moment, so the viewer's own skins must be assigned first.
    auto mirror = [&](RigPartId part, const char* name, glm::vec3 position, glm::vec3 scale,
                      const engine::Handle<engine::MeshRenderer>& source) {
        if (GameObject* o = Skin(scene, *rig, part, name, position, scale)) o->AddComponent<SkinMirror>()->source = source;
    };
    mirror(RigPartId::LegLeft, "LegsSkin", {0, -0.45f, 0}, {0.85f, 1.05f, 0.75f}, viewer->_legs);
    mirror(RigPartId::ArmLeft, "GlovesSkin", {0, -0.6f, 0}, glm::vec3(0.8f), viewer->_gloves);
    mirror(RigPartId::LegLeft, "BootsSkin", {0, -0.86f, 0.04f}, glm::vec3(0.8f), viewer->_boots);
    stage.skinViewer = viewer;
    return stage;
}
