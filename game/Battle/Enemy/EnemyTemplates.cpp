/*
 * Turns each enemy type of the data table into a scene template and makes placed enemies from
 * those templates. Register loads the table, and RegisterTypes stores one factory per type, which
 * calls Build with its own copy of the data. Build assembles the root, rig, weapon, colliders, bar
 * and aura, then wires them into EnemyShooter. Spawn instantiates a template by name, and
 * ApplyPlacement writes the start state, facing, keys and patrol route. Types must be registered
 * before the first Spawn, since even its fallback enemy comes from a template.
 */
#include "Battle/Enemy/EnemyTemplates.h"
#include "Battle/TemplateParts.h"

#include "Battle/CharacterAnimation/CharacterAnimationEnemy.h"
#include "Battle/Enemy/EnemyHealth.h"
#include "Battle/Enemy/EnemyNavigation.h"
#include "Battle/Enemy/EnemyShooter.h"
#include "Battle/Enemy/HealthBarFollowCamera.h"
#include "Battle/Enemy/KeyDrop.h"
#include "Battle/Enemy/PatrolEnemy.h"
#include "Battle/Enemy/Ragdoll.h"
#include "Battle/Enemy/RagdollOperations.h"
#include "Battle/FlashHitEffect.h"
#include "Battle/HealthBar.h"
#include "Battle/RigRenderers.h"
#include "Battle/Weapons/Weapon.h"
#include "engine/anim/Animator.h"
#include "engine/anim/CharacterRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <set>

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::MeshRenderer;
using engine::Transform;
namespace ui = engine::ui;

namespace {

using TemplateParts::Child;
using TemplateParts::Layer;
using TemplateParts::Shape;

ui::Slider* Bar(engine::Scene& scene, const char* name, Transform* parent, Color track, Color fill) {
    return TemplateParts::Bar(scene, name, parent, track, fill, 2.0f);
}

// The enemy's bar: red fill, the level on a badge at its left.
HealthBar* BuildHealthBar(engine::Scene& scene, Transform* root, float height) {
    GameObject* go = scene.CreateGameObject("HealthBar", root);
    go->transform().SetLocalPosition({0.0f, height, 0.0f});
    auto* rect = go->AddComponent<ui::RectTransform>();
    rect->SetSizeDelta({100.0f, 16.0f});
    auto* canvas = go->AddComponent<ui::Canvas>();
    canvas->renderMode = ui::RenderMode::WorldSpace;
    // Canvas units become world units at this scale: the 100 by 16 rect measures 1 by 0.16 in the
    // world.
    canvas->worldScale = 0.01f;
    auto* bar = go->AddComponent<HealthBar>();
    bar->_canvas = canvas;
    bar->_damagedSlider = Bar(scene, "Damaged", &go->transform(), Color(0.05f, 0.05f, 0.08f, 0.85f), Color(1.0f));
    bar->_currentSlider = Bar(scene, "Current", &go->transform(), Color(0.0f), Color(0.9f, 0.2f, 0.15f, 1.0f));
    GameObject* badge = scene.CreateGameObject("Level", &go->transform());
    badge->AddComponent<ui::RectTransform>()->Place({0.0f, 0.5f}, {30.0f, 24.0f}, {-16.0f, 0.0f});
    auto* badgeImage = badge->AddComponent<ui::Image>();
    badgeImage->color = Color(0.1f, 0.1f, 0.14f, 0.95f);
    badgeImage->raycastTarget = false;
    GameObject* valueObject = scene.CreateGameObject("Value", &badge->transform());
    valueObject->AddComponent<ui::RectTransform>()->Stretch();
    auto* value = valueObject->AddComponent<ui::Text>();
    value->fontSize = 18.0f;
    value->bold = true;
    value->color = engine::Colors::White;
    // A number too wide for the 30-unit badge spills over its edge and stays whole.
    value->overflow = ui::TextOverflow::Overflow;
    bar->_valueTMP = value;
    canvas->SetEnabled(false);  // shown once the maximum is set
    return bar;
}

// What tells the kinds apart at a glance, besides the rig's colours.
void AddSilhouette(engine::Scene& scene, const EnemyData& data, engine::CharacterRig& rig,
                   std::vector<Handle<MeshRenderer>>& renderers, float s) {
    Transform* torso = rig.PartTransform(engine::RigPartId::Body);
    Transform* head = rig.PartTransform(engine::RigPartId::Head);
    Transform* armL = rig.PartTransform(engine::RigPartId::ArmLeft);
    Transform* armR = rig.PartTransform(engine::RigPartId::ArmRight);
    using P = engine::PrimitiveType;
    // Offsets and sizes are written for a rig of scale 1 and multiplied by s, so at scale 1.5 the
    // helmet's 0.2 rise becomes 0.3. A part the rig lacks gives a null transform and its piece is
    // skipped. Each renderer made joins the caller's list, so that the ragdoll gets these extras
    // together with the body.
    auto add = [&](const char* name, Transform* on, P type, glm::vec3 at, glm::vec3 size, Color c) {
        if (on) renderers.emplace_back(Shape(scene, name, on, type, at * s, size * s, c));
    };
    const Color dark(0.12f, 0.12f, 0.14f, 1.0f);
    if (data.rig == "rifleman") {
        add("Helmet", head, P::Sphere, {0.0f, 0.2f, 0.0f}, {0.36f, 0.2f, 0.36f}, Color(0.3f, 0.34f, 0.16f, 1.0f));
        add("Strap", torso, P::Box, {0.0f, 0.3f, 0.15f}, {0.08f, 0.62f, 0.04f}, dark);
    } else if (data.rig == "brawler") {
        add("FistLeft", armL, P::Box, {0.0f, -0.66f, 0.0f}, {0.3f, 0.26f, 0.3f}, Color(0.9f, 0.85f, 0.8f, 1.0f));
        add("FistRight", armR, P::Box, {0.0f, -0.66f, 0.0f}, {0.3f, 0.26f, 0.3f}, Color(0.9f, 0.85f, 0.8f, 1.0f));
        add("Band", head, P::Box, {0.0f, 0.2f, 0.0f}, {0.3f, 0.06f, 0.3f}, Color(0.95f, 0.85f, 0.1f, 1.0f));
    } else if (data.rig == "fat") {
        add("Belly", torso, P::Sphere, {0.0f, 0.25f, 0.2f}, {0.62f, 0.5f, 0.34f}, Color(0.6f, 0.45f, 0.3f, 1.0f));
    } else if (data.rig == "bomber") {
        add("Belly", torso, P::Sphere, {0.0f, 0.25f, 0.2f}, {0.62f, 0.5f, 0.34f}, Color(0.16f, 0.36f, 0.2f, 1.0f));
        // The face side is +z, where the visor and belly sit, so a negative z hangs the bombs on
        // the back.
        add("BombLeft", torso, P::Sphere, {-0.2f, 0.45f, -0.32f}, {0.26f, 0.26f, 0.26f}, dark);
        add("BombRight", torso, P::Sphere, {0.2f, 0.45f, -0.32f}, {0.26f, 0.26f, 0.26f}, dark);
    } else if (data.rig == "elite") {
        add("PadLeft", armL, P::Box, {0.0f, -0.02f, 0.0f}, {0.26f, 0.12f, 0.26f}, Color(0.7f, 0.1f, 0.1f, 1.0f));
        add("PadRight", armR, P::Box, {0.0f, -0.02f, 0.0f}, {0.26f, 0.12f, 0.26f}, Color(0.7f, 0.1f, 0.1f, 1.0f));
        add("Visor", head, P::Box, {0.0f, 0.17f, 0.14f}, {0.26f, 0.07f, 0.05f}, Color(1.0f, 0.35f, 0.1f, 1.0f));
    } else {
        // The choice goes by data.rig itself and not by the profile Build may have fallen back to,
        // so a name outside the five above gets the cap.
        add("Cap", head, P::Box, {0.0f, 0.3f, 0.04f}, {0.32f, 0.06f, 0.38f}, dark);
    }
}

engine::ParticleSystem* BuildAura(engine::Scene& scene, Transform* root, const EnemyAura& aura, float s) {
    GameObject* go = Child(scene, "Aura", root, {0.0f, 0.05f, 0.0f});
    auto* p = go->AddComponent<engine::ParticleSystem>();
    p->looping = true;
    p->playOnAwake = true;
    // With lifetimes of 0.6 to 0.9 s, 30 particles a second keep roughly 18 to 27 alive at once.
    p->rateOverTime = 30.0f;
    p->startLifetime = engine::FloatRange(0.6f, 0.9f);
    p->startSpeed = engine::FloatRange(0.1f, 0.3f);
    p->startSize = engine::FloatRange(0.12f, 0.2f);
    // The second colour has half the green and 60% of the alpha: (1, 0.8, 0, 1) is paired with (1,
    // 0.4, 0, 0.6).
    p->startColor = engine::Gradient(aura.color, Color(aura.color.r, aura.color.g * 0.5f, aura.color.b, aura.color.a * 0.6f));
    p->sizeOverLifetimeEnd = 0.3f;
    p->shape = engine::EmitShape::Circle;
    p->shapeRadius = aura.radius * s;
    // Local space makes the particles travel with the enemy; in world space a moving enemy would
    // leave its aura behind.
    p->simulationSpace = engine::SimulationSpace::Local;
    p->material = engine::MakeMaterial(Color(1.0f), engine::BlendMode::Additive);
    return p;
}

// Picks the template for the type's weapon, or the default weapon's name when there is none. The
// check runs each time an enemy is built, so weapon templates may be registered after the enemy
// types, as long as they exist before the first enemy is made.
std::string WeaponTemplate(const EnemyData& data) {
    if (engine::Scene::HasTemplate(data.weapon)) return data.weapon;
    // Shared by all calls for the whole run: insert reports true only for a new pair of type and
    // weapon, so a type spawned twenty times logs its error once.
    static std::set<std::string> reported;
    if (reported.insert(data.id + "|" + data.weapon).second)
        engine::Log::Error("EnemyTemplates: enemy type \"{0}\" names an unknown weapon \"{1}\"; \"{2}\" is used.", data.id,
                           data.weapon, EnemyData::DefaultWeapon);
    return EnemyData::DefaultWeapon;
}

}  // namespace

GameObject* EnemyTemplates::Build(engine::Scene& scene, Transform* parent, const EnemyData& data,
                                  EnemyAnimatorRef animatorController) {
    const engine::RigProfile* profile = engine::RigProfile::Find(data.rig);
    if (!profile) {
        engine::Log::Error("EnemyTemplates: enemy type \"{0}\" names an unknown rig profile \"{1}\"; the default profile is used.",
                           data.id, data.rig);
        profile = &engine::RigProfile::Default();
    }
    // Scales the colliders, silhouette, bar height and aura radius to the rig. The agent's radius
    // and height come straight from the data and are not multiplied by it.
    const float s = profile->scale;
    GameObject* root = scene.CreateGameObject(data.id, parent);
    root->SetLayer(Layer("Enemy", 10));
    Transform* r = &root->transform();

    // Moved by the navigation in physics steps; never pushed.
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    body->SetConstraints(engine::FreezeRotation);
    auto* capsule = root->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.35f * s);
    capsule->SetHeight(1.8f * s);
    // The centre is half the height, which puts the capsule's bottom at the pivot: at scale 1 it
    // spans 0 to 1.8. Change height and centre together.
    capsule->SetCenter({0.0f, 0.9f * s, 0.0f});
    auto* agent = root->AddComponent<engine::NavMeshAgent>();
    agent->SetRadius(data.agentRadius);
    agent->SetHeight(data.agentHeight);
    agent->SetSpeed(data.speed);
    agent->SetAcceleration(data.acceleration);
    agent->SetStoppingDistance(0.0f);
    agent->SetEnabled(false);  // the navigation enables it at wake-up, once the mesh is baked

    auto* nav = root->AddComponent<EnemyNavigation>();
    nav->_agent = agent;
    nav->_rigidbody = body;
    nav->_walkSpeed = data.walkSpeed;
    nav->_acceleration = data.acceleration;
    nav->rotationSpeed = data.rotationSpeed;
    auto* patrol = root->AddComponent<PatrolEnemy>();
    auto* keyDrop = root->AddComponent<KeyDrop>();
    auto* follow = root->AddComponent<HealthBarFollowCamera>();
    auto* flash = root->AddComponent<FlashHitEffect>();
    auto* ragdoll = root->AddComponent<Ragdoll>();
    auto* controller = root->AddComponent<EnemyShooter>();

    // The part that turns: the rig, its animator, the silhouette and the weapon hang below it. The
    // damage trigger, bar and aura hang on the root instead, so they don't turn with the model.
    GameObject* rotator = Child(scene, "Rotator", r);
    auto* animator = rotator->AddComponent<engine::Animator>();
    if (animatorController) animator->SetRuntimeAnimatorController(animatorController);
    auto* animation = rotator->AddComponent<CharacterAnimationEnemy>();
    animation->animator = animator;
    auto* rig = rotator->AddComponent<engine::CharacterRig>();
    // Comes before the renderers, silhouette, weapon socket and ragdoll, which all attach to the
    // rig's parts.
    rig->Build(*profile);
    rig->SetAnimator(animator);
    std::vector<Handle<MeshRenderer>> renderers = RigRenderers::Add(*rig);
    AddSilhouette(scene, data, *rig, renderers, s);

    // Stays null if the rig has no socket, the chosen template doesn't exist, or the instance
    // holds no Weapon. The enemy is built all the same, and the controller then gets an empty
    // handle.
    Weapon* weapon = nullptr;
    if (Transform* socket = rig->WeaponSocket()) {
        std::string name = WeaponTemplate(data);
        // Needed although WeaponTemplate has already looked: it returns the default name without
        // checking that this template exists.
        if (engine::Scene::HasTemplate(name))
            if (GameObject* w = scene.Instantiate(name, socket)) weapon = w->GetComponentInChildren<Weapon>(true);
    }

    // Done before RefreshComponents is called below, so that the ragdoll's parts are already in
    // place by then.
    rig->BuildRagdoll(Layer(profile->ragdollLayer.c_str(), 13));
    auto* ragdollOperations = rotator->AddComponent<Drask::Global::System::RagdollOperations>();
    ragdollOperations->RefreshComponents();
    ragdoll->_ragdollOperations = ragdollOperations;
    ragdoll->_capsuleCollider = capsule;
    // Includes the silhouette pieces, because AddSilhouette appended to the same list.
    ragdoll->_skinnedMeshRenderers = renderers;

    // What player bullets hit: a slightly larger trigger than the body, at the pivot.
    GameObject* healthObject = Child(scene, "Health", r);
    // A layer of its own lets collision rules treat this trigger apart from the body capsule on
    // the root. At scale 1 it is 0.1 wider in radius and 0.1 taller than the body, and it also
    // starts at the pivot, as 0.95 is half of 1.9.
    healthObject->SetLayer(Layer("EnemyDamageable", 16));
    auto* healthCollider = healthObject->AddComponent<engine::CapsuleCollider>();
    healthCollider->SetIsTrigger(true);
    healthCollider->SetRadius(0.45f * s);
    healthCollider->SetHeight(1.9f * s);
    healthCollider->SetCenter({0.0f, 0.95f * s, 0.0f});
    auto* health = healthObject->AddComponent<EnemyHealth>();
    health->_collider = healthCollider;
    // At scale 1 the bar floats 0.5 above the top of the body capsule (2.3 against 1.8); at scale
    // 2 the gap doubles to 1.0.
    HealthBar* bar = BuildHealthBar(scene, r, HealthBarHeight * s);
    health->_healthBar = bar;
    follow->healthBarRectTransform = &bar->gameObject();
    follow->_enemyTransform = root;

    Transform* head = rig->PartTransform(engine::RigPartId::Head);
    // Only the 0.3 grows with the rig, while the 0.4 gap is fixed: the key root sits 0.7 above the
    // head's origin at scale 1 and 1.0 at scale 2. Without a head part the enemy's root serves
    // instead.
    GameObject* keyRoot = head ? Child(scene, "HangingKeyRoot", head, {0.0f, 0.3f * s + 0.4f, 0.0f}) : root;
    keyDrop->_hangingKeyRoot = keyRoot;
    // Only the template's name is stored here. KeyDrop::Init makes the model, and only for an
    // enemy that carries keys.
    keyDrop->_hangingKeyModelPrefab = HangingKey;

    // From here on the controller gets its parts and the values shared by the whole type. What
    // differs between two enemies of one type, such as state and patrol mode, is left to
    // ApplyPlacement.
    controller->_navigation = nav;
    controller->_health = health;
    controller->_animationEnemy = animation;
    controller->_rotator = rotator;
    controller->_patrolEnemy = patrol;
    controller->_ragdoll = ragdoll;
    controller->_weapon = weapon;
    controller->_healthBarFollowCamera = follow;
    controller->_hitEffect = flash;
    controller->_keyDrop = keyDrop;
    controller->_type = data.type;
    controller->_chaseRange = data.chaseRange;
    controller->_speed = data.speed;
    controller->_shootDelay = data.shootDelay;
    controller->_ignoreWallInAttackState = data.ignoreWallInAttackState;
    if (data.aura.enabled) controller->_auraParticle = BuildAura(scene, r, data.aura, s);
    return root;
}

void EnemyTemplates::Register(const std::string& enemiesJsonPath, EnemyAnimatorRef animator) {
    // The table must be loaded first, as RegisterTypes makes a template for each entry it finds
    // there.
    EnemyDataTable::Load(enemiesJsonPath);
    RegisterTypes(std::move(animator));
}

void EnemyTemplates::RegisterTypes(EnemyAnimatorRef animator) {
    for (const auto& [id, data] : EnemyDataTable::All()) {
        // The factory runs long after this loop, so it captures a copy instead of a reference into
        // the table. Reloading the table therefore doesn't change templates already registered;
        // RegisterTypes has to run again for that. The animator controller is shared by all types
        // through its shared_ptr.
        EnemyData copy = data;
        engine::Scene::RegisterTemplate(Prefix + id, [copy, animator](engine::Scene& scene, Transform* parent) {
            return Build(scene, parent, copy, animator);
        });
    }
}

GameObject* EnemyTemplates::Spawn(engine::Scene& scene, Transform* parent, const EnemyPlacement& placement,
                                  const std::string& subAreaName) {
    std::string name = Prefix + placement.kind;
    if (!engine::Scene::HasTemplate(name)) {
        engine::Log::Error("EnemyTemplates: sub-area \"{0}\" places an unknown enemy \"{1}\"; a Normal takes its place.",
                           subAreaName, placement.kind);
        // This name isn't checked again. If the instantiation yields nothing, the placement is
        // skipped and the caller receives null.
        name = Prefix + EnemyData::DefaultId;
    }
    GameObject* enemy = scene.Instantiate(name, parent);
    if (enemy) ApplyPlacement(*enemy, placement);
    return enemy;
}

// Writes the per-enemy values into the components Build added. Each component is looked up and
// skipped if absent, so an object that lacks some of them can be passed too.
void EnemyTemplates::ApplyPlacement(GameObject& enemy, const EnemyPlacement& placement) {
    enemy.transform().SetLocalPosition(placement.position);
    auto* controller = enemy.GetComponent<EnemyShooter>();
    if (controller) {
        controller->_state = placement.state;
        controller->_patrolPingPong = placement.pingPong;
        // Enemy roots are never turned: the facing goes on the model.
        if (engine::GameObject* rotator = controller->_rotator.Get()) {
            // Without a given facing the model is turned half round about the vertical axis, so
            // its front, +z in the rig, points along the root's -z.
            float yaw = placement.facing.value_or(180.0f);
            rotator->transform().SetLocalRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
        }
    }
    // A negative count becomes 0, which KeyDrop treats as carrying no keys.
    if (auto* keys = enemy.GetComponent<KeyDrop>()) keys->_keyCount = std::max(placement.keys, 0);
    if (auto* patrol = enemy.GetComponent<PatrolEnemy>()) {
        // Cleared first, so that a second placement replaces the route and doesn't extend it.
        // PatrolBehaviour copies these points when it is constructed, so later changes here don't
        // reach it.
        patrol->patrolPoints.clear();
        if (placement.patrolPoints.empty()) {
            // With no points given, the enemy paces 2.5 to either side of its place along x: one
            // placed at (4, 0, 7) walks between (1.5, 0, 7) and (6.5, 0, 7). This also keeps the
            // route from being empty.
            patrol->patrolPoints.emplace_back(placement.position + glm::vec3(-2.5f, 0.0f, 0.0f));
            patrol->patrolPoints.emplace_back(placement.position + glm::vec3(2.5f, 0.0f, 0.0f));
        } else {
            for (const glm::vec3& p : placement.patrolPoints) patrol->patrolPoints.emplace_back(p);
        }
    }
}
