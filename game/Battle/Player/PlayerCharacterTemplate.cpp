/*
 * Builds the player character in code and registers that builder as a scene template. Build makes
 * a root with the physics body and gameplay components, a Rotator child that carries the animated
 * rig, and further children for health, camera target, dust and joystick disc. The renderers made
 * along the way are gathered in one list for the ragdoll. The last part of Build stores the pieces
 * in the components' handles; PlayerController::Init later reads those handles, so the wiring has
 * to be complete before it runs.
 */
#include "Battle/Player/PlayerCharacterTemplate.h"
#include "Battle/TemplateParts.h"

#include <glm/gtc/matrix_transform.hpp>

#include "Audio/AudioManager.h"
#include "Audio/CollisionPlayer.h"
#include "Audio/GameAudio.h"
#include "Audio/SoundPlayer.h"
#include "Battle/CharacterAnimation/CharacterAnimationPlayer.h"
#include "Battle/CollectibleSucker.h"
#include "Battle/Enemy/Ragdoll.h"
#include "Battle/Enemy/RagdollOperations.h"
#include "Battle/FlashHitEffect.h"
#include "Battle/HealthBar.h"
#include "Battle/Player/PlayerCamera.h"
#include "Battle/Player/PlayerCombat.h"
#include "Battle/Player/PlayerController.h"
#include "Battle/Player/PlayerHealth.h"
#include "Battle/Player/PlayerMovement.h"
#include "Battle/Player/PlayerSkinViewer.h"
#include "Battle/RigRenderers.h"
#include "CameraController.h"
#include "ScriptableObject/Icons.h"
#include "engine/anim/Animator.h"
#include "engine/anim/CharacterRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::MeshRenderer;
using engine::Transform;
namespace ui = engine::ui;

namespace {

using TemplateParts::Child;
using TemplateParts::Layer;

MeshRenderer* Box(engine::Scene& scene, const char* name, Transform* parent, glm::vec3 at, glm::vec3 size, Color color) {
    return TemplateParts::Shape(scene, name, parent, engine::PrimitiveType::Box, at, size, color);
}

// A bar without a handle that the player cannot drag.
ui::Slider* Bar(engine::Scene& scene, const char* name, Transform* parent, Color track, Color fill) {
    return TemplateParts::Bar(scene, name, parent, track, fill, 3.0f);
}

// Builds a world-space canvas with two stacked sliders and a number above them. It hangs on the
// root, not on the Rotator, so the bar does not turn with the model.
HealthBar* BuildHealthBar(engine::Scene& scene, Transform* root) {
    GameObject* go = scene.CreateGameObject("HealthBar", root);
    go->transform().SetLocalPosition({0.0f, PlayerCharacterTemplate::HealthBarHeight, 0.0f});
    // Square to the battle camera, so the bar reads flat on screen.
    glm::quat facing = engine::EulerToQuat({56.0f, 0.0f, 0.0f});
    // The 56 degree pitch is the fallback when there is no camera rig or battle camera. The camera
    // is read once, here, and its world rotation is stored as a local one, so the two agree as
    // long as the root itself is not rotated.
    if (CameraController* rig = CameraController::Instance.Get())
        if (engine::VirtualCamera* battle = rig->BattleVirtualCamera()) facing = battle->transform().Rotation();
    go->transform().SetLocalRotation(facing);
    auto* rect = go->AddComponent<ui::RectTransform>();
    rect->SetSizeDelta({120.0f, 20.0f});
    auto* canvas = go->AddComponent<ui::Canvas>();
    canvas->renderMode = ui::RenderMode::WorldSpace;
    // At this scale the 120 by 20 rect comes to 1.2 by 0.2 world units.
    canvas->worldScale = 0.01f;
    auto* bar = go->AddComponent<HealthBar>();
    bar->_canvas = canvas;
    // The Damaged bar is created first so that the Current bar lies over it. The Current track has
    // a zero colour, which lets the Damaged fill show where the current value has dropped.
    bar->_damagedSlider = Bar(scene, "Damaged", &go->transform(), Color(0.05f, 0.07f, 0.1f, 0.85f), Color(1.0f));
    bar->_currentSlider =
        Bar(scene, "Current", &go->transform(), Color(0.0f), Color(0.3f, 0.85f, 0.35f, 1.0f));
    GameObject* valueObject = scene.CreateGameObject("Value", &go->transform());
    valueObject->AddComponent<ui::RectTransform>()->Place({0.5f, 1.0f}, {120.0f, 30.0f}, {0.0f, 16.0f});
    auto* value = valueObject->AddComponent<ui::Text>();
    value->fontSize = 24.0f;
    value->bold = true;
    value->color = engine::Colors::White;
    value->overflow = ui::TextOverflow::Overflow;
    bar->_valueTMP = value;
    canvas->SetEnabled(false);  // shown once the maximum is set
    return bar;
}

}  // namespace

// The lambda captures its own copy of the assets, so the shared animator set stays alive for as
// long as the template is registered.
void PlayerCharacterTemplate::Register(PlayerCharacterAssets assets) {
    engine::Scene::RegisterTemplate(Name, [assets](engine::Scene& scene, Transform* parent) {
        return Build(scene, parent, assets);
    });
}

GameObject* PlayerCharacterTemplate::Build(engine::Scene& scene, Transform* parent, const PlayerCharacterAssets& assets) {
    const engine::RigProfile* profile = engine::RigProfile::Find(RigProfileName);
    // Checked before anything is created, so a failed build leaves no half-made object in the
    // scene.
    if (!profile) {
        engine::Log::Error("PlayerCharacterTemplate: no rig profile named \"{0}\"; \"{1}\" cannot be built.", RigProfileName,
                           Name);
        return nullptr;
    }
    const int playerLayer = Layer("Player", 8);
    GameObject* root = scene.CreateGameObject("Character", parent);
    root->SetLayer(playerLayer);
    Transform* r = &root->transform();

    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetMass(60.0f);
    // Collisions must not tip the capsule over. Facing is given to the Rotator child instead,
    // which also keeps the bar and the camera target from swinging round with the model.
    body->SetConstraints(engine::FreezeRotation);
    body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    auto* capsule = root->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.8f);
    // The centre is half of the 1.8 height, which puts the bottom of the capsule at the root's
    // origin, at the feet.
    capsule->SetCenter({0.0f, 0.9f, 0.0f});

    auto* controller = root->AddComponent<PlayerController>();
    auto* movement = root->AddComponent<PlayerMovement>();
    auto* combat = root->AddComponent<PlayerCombat>();
    auto* camera = root->AddComponent<PlayerCamera>();
    auto* skins = root->AddComponent<PlayerSkinViewer>();
    auto* flash = root->AddComponent<FlashHitEffect>();
    auto* ragdoll = root->AddComponent<Ragdoll>();

    // The turned model: animator, driver and rig.
    GameObject* rotator = Child(scene, "Rotator", r);
    auto* animator = rotator->AddComponent<engine::Animator>();
    // Without an animator set, or without a Base entry in it, the animator is left with no
    // controller and the build goes on.
    if (assets.animators)
        if (auto base = assets.animators->Get(WeaponLayerAnimation::Base)) animator->SetRuntimeAnimatorController(base);
    auto* animation = rotator->AddComponent<CharacterAnimationPlayer>();
    animation->animator = animator;
    animation->_animators = assets.animators;
    auto* rig = rotator->AddComponent<engine::CharacterRig>();
    // The rig has to be built before its parts, weapon socket and ragdoll are asked for below.
    rig->Build(*profile);
    rig->SetAnimator(animator);
    // Starts the list with the rig's own renderers; pack, visor and clothing are appended.
    // PlayerController::Init passes the ragdoll's list to the hit flash, so a renderer left out
    // here would not take part in it.
    std::vector<Handle<MeshRenderer>> renderers = RigRenderers::Add(*rig);
    Transform* torso = rig->PartTransform(engine::RigPartId::Body);
    Transform* head = rig->PartTransform(engine::RigPartId::Head);
    // The player's own silhouette: a pack on the back and a visor.
    const float s = profile->scale;
    // Offsets and sizes are written for a profile scale of 1 and multiplied by s: at scale 2 the
    // pack's centre moves from 0.33 to 0.66 up the torso.
    renderers.emplace_back(Box(scene, "Backpack", torso, glm::vec3(0.0f, 0.33f, -0.2f) * s, glm::vec3(0.34f, 0.4f, 0.14f) * s,
                               Color(0.16f, 0.22f, 0.34f, 1.0f)));
    renderers.emplace_back(Box(scene, "Visor", head, glm::vec3(0.0f, 0.17f, 0.13f) * s, glm::vec3(0.26f, 0.08f, 0.07f) * s,
                               Color(0.35f, 0.9f, 1.0f, 1.0f)));

    // Clothing sits on the parts; a pair of limbs is dressed together.
    auto clothing = [&](const char* name, engine::RigPartId part, float alongLimb) {
        Transform* t = rig->PartTransform(part);
        const engine::RigPart* p = nullptr;
        // Looks up the part's measurements by id. If the rig has no such part, p stays null and
        // the piece is placed at a zero offset.
        for (const auto& q : rig->Parts())
            if (q.id == part) p = &q;
        glm::vec3 at = p ? p->center : glm::vec3(0.0f);
        // A non-zero alongLimb replaces the part's centre with a point that far down its length,
        // measured from the part's origin. For a limb 0.5 long, 0.92 gives y = -0.46, near the
        // hand or foot; 0 keeps the centre.
        if (p && alongLimb != 0.0f) at = glm::vec3(0.0f, -p->size.y * alongLimb, 0.0f);
        // Created with an empty mesh reference and a plain white material. PlayerController::Init
        // calls the skin viewer's UpdateSkins when there is an inventory.
        auto* renderer = Child(scene, name, t, at)->AddComponent<MeshRenderer>(engine::MeshRef(), engine::MakeMaterial(engine::Colors::White));
        renderers.emplace_back(renderer);
        return Handle<MeshRenderer>(renderer);
    };
    skins->_icons = assets.icons;
    skins->_head = {clothing("HeadSkin", engine::RigPartId::Head, 0.0f)};
    skins->_torso = {clothing("TorsoSkin", engine::RigPartId::Body, 0.0f)};
    skins->_legs = {clothing("LegSkin", engine::RigPartId::LegLeft, 0.0f), clothing("LegSkin", engine::RigPartId::LegRight, 0.0f)};
    skins->_gloves = {clothing("GloveSkin", engine::RigPartId::ArmLeft, 0.92f),
                      clothing("GloveSkin", engine::RigPartId::ArmRight, 0.92f)};
    skins->_boots = {clothing("BootSkin", engine::RigPartId::LegLeft, 0.94f),
                     clothing("BootSkin", engine::RigPartId::LegRight, 0.94f)};

    // The ragdoll is built before RagdollOperations is added and refreshed; keep that order, since
    // the refresh works on what the rig has at that moment.
    rig->BuildRagdoll(Layer(profile->ragdollLayer.c_str(), 13));
    auto* ragdollOperations = rotator->AddComponent<Drask::Global::System::RagdollOperations>();
    ragdollOperations->RefreshComponents();
    // The thud sound sits on the torso, or on the Rotator if the rig has no body part.
    GameObject* torsoObject = torso ? &torso->gameObject() : rotator;
    auto* thud = torsoObject->AddComponent<engine::AudioSource>();
    // Sound is optional: without an AudioManager the source gets no mixer group, and without
    // loaded audio or the clip the player gets no clips.
    if (AudioManager* audio = AudioManager::Instance.Get()) thud->SetOutputAudioMixerGroup(audio->SfxGroup());
    auto* thudPlayer = torsoObject->AddComponent<SoundPlayer>();
    thudPlayer->SetAudioSource(thud);
    if (GameAudio::IsLoaded())
        if (auto clip = GameAudio::Clip("body_thud")) thudPlayer->SetClips({clip});
    auto* collisionPlayer = torsoObject->AddComponent<CollisionPlayer>();
    collisionPlayer->SetSoundPlayer(thudPlayer);
    ragdoll->_ragdollOperations = ragdollOperations;
    ragdoll->_capsuleCollider = capsule;
    // The list is copied here, so renderers have to be added to it above this line.
    ragdoll->_skinnedMeshRenderers = renderers;
    ragdoll->_collisionPlayer = collisionPlayer;

    // What enemy bullets hit, and what the character's own weapons know as their shooter.
    GameObject* healthObject = Child(scene, "Health", r);
    // The damage volume is a separate child because it needs a layer of its own, apart from the
    // body capsule on the root.
    healthObject->SetLayer(Layer("PlayerDamageable", 15));
    auto* healthCollider = healthObject->AddComponent<engine::CapsuleCollider>();
    healthCollider->SetIsTrigger(true);
    // Slightly wider than the body's 0.4, so the trigger reaches 0.05 beyond the solid capsule on
    // each side.
    healthCollider->SetRadius(0.45f);
    healthCollider->SetHeight(1.8f);
    healthCollider->SetCenter({0.0f, 0.9f, 0.0f});
    // Starts switched off, and nothing in this function turns it on; PlayerHealth receives it
    // through its _collider handle.
    healthCollider->SetEnabled(false);
    auto* health = healthObject->AddComponent<PlayerHealth>();
    health->_collider = healthCollider;
    health->_healthBar = BuildHealthBar(scene, r);

    // A child of the root, not of the Rotator: PlayerCamera writes x and z offsets as a local
    // position, and these would turn with the model otherwise.
    GameObject* cameraTarget = Child(scene, "CameraTarget", r);

    GameObject* dustObject = Child(scene, "FootDust", r, {0.0f, 0.05f, 0.0f});
    auto* dust = dustObject->AddComponent<engine::ParticleSystem>();
    // The emitter loops but does not start by itself; PlayerMovement gets its handle below.
    dust->playOnAwake = false;
    dust->looping = true;
    // Eight particles a second, each living at most 0.8 seconds, keep about six alive at a time.
    dust->rateOverTime = 8.0f;
    dust->startLifetime = engine::FloatRange(0.5f, 0.8f);
    dust->startSpeed = engine::FloatRange(0.2f, 0.6f);
    dust->startSize = engine::FloatRange(0.18f, 0.3f);
    dust->startColor = engine::Gradient(Color(0.72f, 0.66f, 0.56f, 0.55f), Color(0.6f, 0.56f, 0.5f, 0.4f));
    dust->sizeOverLifetimeEnd = 1.8f;
    dust->shape = engine::EmitShape::Hemisphere;
    dust->shapeRadius = 0.25f;
    // World space leaves the puffs where they were emitted instead of dragging them along with the
    // character.
    dust->simulationSpace = engine::SimulationSpace::World;
    dust->material = engine::MakeMaterial(Color(1.0f), engine::BlendMode::Transparent);

    // Raised 0.02 above the root's origin so that the flat disc does not flicker against the
    // ground.
    GameObject* discObject = Child(scene, "JoystickCircle", r, {0.0f, 0.02f, 0.0f});
    engine::Mesh::Part disc{engine::PrimitiveType::Cylinder, glm::scale(glm::mat4(1.0f), {1.2f, 0.01f, 1.2f}), Color(1.0f)};
    auto* discRenderer = discObject->AddComponent<MeshRenderer>(
        engine::Mesh::Compose("JoystickCircle", {disc}), engine::MakeMaterial(Color(1.0f, 1.0f, 1.0f, 0.35f), engine::BlendMode::Transparent));
    discRenderer->SetCastShadows(false);
    // Hidden at first; PlayerMovement holds the renderer.
    discRenderer->SetEnabled(false);

    // From here on the components are connected. PlayerController skips a null handle in silence,
    // so a forgotten assignment shows up as a missing behaviour, not as an error.
    movement->_rigidbody = body;
    movement->_rotator = rotator;
    movement->_footParticle = dust;
    movement->_joystickCircleMeshRenderer = discRenderer;
    camera->_invisibleCameraTarget = cameraTarget;
    controller->_movement = movement;
    controller->_health = health;
    controller->_combat = combat;
    controller->_camera = camera;
    controller->_animation = animation;
    controller->_skinViewer = skins;
    controller->_ragdoll = ragdoll;
    controller->_hitEffect = flash;
    Transform* socket = rig->WeaponSocket();
    // Weapons hang on the rig's socket, or on the Rotator when the rig has none, so GunsRoot still
    // has an object to return.
    controller->_gunsRoot = socket ? &socket->gameObject() : rotator;
    CollectibleSucker::AddTo(scene, *root);
    return root;
}
