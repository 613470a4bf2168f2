/*
 * Builds the loot box, chest and gear parts of the lobby and connects them to the widgets made
 * earlier. BuildLobbyScene makes its canvases first, then BuildLootBox returns the animation and,
 * through a reference, the camera. That camera draws the box into a texture shown on the loot box
 * canvas, and layer masks keep the box out of the other cameras found in the scene. The opener,
 * stage and reward are then handed to the lobby controller, and the stat texts and press watchers
 * come last.
 */
#include "Lobby/LobbyScene.h"

#include "Audio/AudioManager.h"
#include "Audio/GameAudio.h"
#include "Lobby/Chest/Chest.h"
#include "Lobby/Chest/ChestOpener.h"
#include "Lobby/Chest/CurrentGearUI.h"
#include "Lobby/Chest/LootBoxAnimation.h"
#include "Lobby/Chest/LootBoxMotion.h"
#include "Lobby/Chest/LootBoxSound.h"
#include "Lobby/Chest/ParticleAttractor.h"
#include "Lobby/Inventory.h"
#include "Lobby/InventoryCell.h"
#include "Lobby/ItemPressWatcher.h"
#include "Lobby/LobbyStage.h"
#include "Lobby/StatsUI.h"
#include "ScriptableObject/WeaponPrefabs.h"
#include "Lobby/TotalGearInformation.h"
#include "LobbyController.h"
#include "Rewards/OutOfKeysReward.h"
#include "ScriptableObject/Icons.h"
#include "ScriptableObject/LootBoxSettings.h"
#include "UI/ChestScreens.h"
#include "UI/Screens.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;
using engine::Scene;
using engine::Transform;

namespace {
// The size becomes the local scale, and the position is the box's centre, which is why callers add
// half a height or depth.
GameObject* Box(Scene& scene, Transform* parent, const char* name, glm::vec3 position, glm::vec3 size,
                const engine::Color& colour) {
    GameObject* o = scene.CreateGameObject(name, parent);
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalScale(size);
    o->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, colour);
    return o;
}

// The common base of the four effects: idle until played, with no steady rate and one burst of all
// particles at time 0. Callers change shape, speed or looping on the result.
engine::ParticleSystem* Effect(Scene& scene, Transform* parent, const char* name, const LootBoxEffectSettings& e) {
    GameObject* o = scene.CreateGameObject(name, parent);
    o->transform().SetLocalPosition(e.position);
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->duration = e.lifetime;
    ps->startLifetime = engine::FloatRange(e.lifetime);
    ps->startSize = engine::FloatRange(e.size);
    ps->startSpeed = engine::FloatRange(e.speed);
    ps->gravityModifier = e.gravity;
    ps->rateOverTime = 0.0f;
    ps->bursts = {{0.0f, e.count}};
    // Keeps room for one particle even with a count of 0.
    ps->maxParticles = std::max(e.count, 1);
    ps->randomSeed = e.seed;
    // The settings' separate alpha takes the place of the colour's own.
    ps->startColor = engine::Gradient(engine::Color(e.color.r, e.color.g, e.color.b, e.alpha));
    ps->simulationSpace = engine::SimulationSpace::Local;
    return ps;
}

// Alpha from `peak` to nothing over each particle's life (multiplied into its start colour).
void FadeOut(engine::ParticleSystem& ps, float peak) {
    ps.useColorOverLifetime = true;
    // The alpha holds for the first 30% of the life and then falls; a start alpha of 0.8 with a
    // peak of 0.5 shows as 0.4.
    ps.colorOverLifetime.SetKeys({{glm::vec3(1.0f), 0.0f}, {glm::vec3(1.0f), 1.0f}}, {{peak, 0.0f}, {peak, 0.3f}, {0.0f, 1.0f}});
}

// The chest of the loot box, its camera and effects, far from the lobby on a layer of its own.
LootBoxAnimation* BuildLootBox(Scene& scene, Transform* root, const LootBoxSettings& s, Icons* icons, AudioManager* audio,
                               const std::filesystem::path& dataDir, engine::Camera*& camera) {
    GameObject* box = scene.CreateGameObject("LootBox", root);
    box->transform().SetPosition(s.position);
    auto* animator = box->AddComponent<engine::Animator>();
    // If the file does not load, the box is still built, only without a controller.
    if (auto controller = engine::AnimatorController::Load((dataDir / "anim" / "lootbox.json").string()))
        animator->SetRuntimeAnimatorController(controller);
    auto* animation = box->AddComponent<LootBoxAnimation>();
    animation->_animator = animator;
    animation->_icons = icons;
    auto* sound = box->AddComponent<LootBoxSound>();
    auto* source = box->AddComponent<engine::AudioSource>();
    if (audio) source->SetOutputAudioMixerGroup(audio->SfxGroup());
    sound->_audioSource = source;
    if (GameAudio::IsLoaded()) {
        sound->_clipsStart = GameAudio::Clip("lootbox_start");
        sound->_clipHit = GameAudio::Clip("lootbox_hit");
        sound->_clipOpened = GameAudio::Clip("lootbox_opened");
    }

    GameObject* body = scene.CreateGameObject("Body", &box->transform());
    const glm::vec3 b = s.bodySize;
    // Raised by half its height so that the bottom rests at the box's origin.
    Box(scene, &body->transform(), "Base", {0.0f, b.y * 0.5f, 0.0f}, b, s.bodyColor);
    // The front is the -z side. With a body depth of 1 the face is at -0.5 and the band reaches
    // from -0.53 to -0.49, so the two front surfaces do not share a plane and flicker.
    Box(scene, &body->transform(), "Band", {0.0f, b.y * 0.5f, -b.z * 0.5f - 0.01f}, {b.x * 0.18f, b.y * 1.02f, 0.04f},
        s.bandColor);
    // Reaches from -0.57 to -0.51 for the same body, so it stands out from the band.
    Box(scene, &body->transform(), "Lock", {0.0f, b.y * 0.82f, -b.z * 0.5f - 0.04f}, {0.16f, 0.2f, 0.06f}, s.bandColor);
    // The lid turns about its back edge.
    GameObject* hinge = scene.CreateGameObject("Lid", &body->transform());
    // The hinge sits at the top back edge and the lid's boxes hang forward of it: for a lid depth
    // of 1 the hinge is at z 0.5 and the top's centre at -0.5 from it, back over the middle of the
    // body.
    hinge->transform().SetLocalPosition({0.0f, b.y, s.lidSize.z * 0.5f});
    Box(scene, &hinge->transform(), "Top", {0.0f, s.lidSize.y * 0.5f, -s.lidSize.z * 0.5f}, s.lidSize, s.lidColor);
    Box(scene, &hinge->transform(), "Band", {0.0f, s.lidSize.y * 0.5f, -s.lidSize.z - 0.01f},
        {s.lidSize.x * 0.18f, s.lidSize.y * 1.02f, 0.04f}, s.bandColor);
    auto* motion = box->AddComponent<LootBoxMotion>();
    // The motion shares the animator with the animation above; the lid is a child of the body and
    // so follows it.
    motion->_animator = animator;
    motion->_body = body;
    motion->_lid = hinge;

    engine::ParticleSystem* glowRays = Effect(scene, &box->transform(), "GlowRays", s.glowRays);
    glowRays->shape = engine::EmitShape::Sphere;
    glowRays->shapeRadius = 0.35f;
    // Replaces the speed that Effect took from the settings.
    glowRays->startSpeed = engine::FloatRange(0.1f, 0.4f);
    glowRays->sizeOverLifetimeStart = 0.3f;
    glowRays->sizeOverLifetimeEnd = 1.0f;
    FadeOut(*glowRays, 0.35f);
    animation->_glowRaysParticle = glowRays;
    engine::ParticleSystem* drop = Effect(scene, &box->transform(), "Drop", s.drop);
    drop->shape = engine::EmitShape::Cone;
    drop->coneAngle = 35.0f;
    drop->shapeRadius = 0.3f;
    FadeOut(*drop, 1.0f);
    animation->_dropParticle = drop;
    engine::ParticleSystem* rays = Effect(scene, &box->transform(), "LightRays", s.lightRays);
    rays->shape = engine::EmitShape::Circle;
    rays->shapeRadius = 0.5f;
    rays->startSpeed = engine::FloatRange(0.15f);
    rays->sizeOverLifetimeStart = 0.6f;
    rays->sizeOverLifetimeEnd = 1.4f;
    FadeOut(*rays, 0.5f);
    animation->_lightRaysParticle = rays;
    engine::ParticleSystem* glow = Effect(scene, &box->transform(), "LightRaysGlow", s.lightRaysGlow);
    // Unlike the other three, this one runs by itself from the start: it loops and emits one
    // particle a second in place of the burst.
    glow->looping = true;
    glow->playOnAwake = true;
    glow->rateOverTime = 1.0f;
    glow->bursts.clear();
    animation->_lightRaysGlowParticle = glow;

    GameObject* cam = scene.CreateGameObject("ChestCamera", &box->transform());
    // The position is set before LookAt, which turns the camera from where it stands; its target
    // is a world point, hence the box's position plus the offset.
    cam->transform().SetLocalPosition({0.0f, s.cameraHeightAbove, -s.cameraDistance});
    cam->transform().LookAt(s.position + s.lookAt);
    camera = cam->AddComponent<engine::Camera>();
    camera->lens.fieldOfView = s.fieldOfView;
    // The same ratio as the texture below, so the picture is not stretched; the casts matter, as
    // 600 / 400 in integers is 1, not 1.5.
    camera->lens.aspect = float(s.cameraWidth) / float(s.cameraHeight);
    camera->backgroundColor = s.background;
    // One bit per layer: layer 3 gives a mask of 8, so the camera draws this layer alone.
    camera->cullingMask = 1u << s.layer;
    camera->targetTexture = engine::MakeRenderTexture(s.cameraWidth, s.cameraHeight);
    // Has to come after the children are made, or later ones would keep their old layer and be
    // missed by the camera.
    box->SetLayerRecursively(s.layer);
    return animation;
}
}  // namespace

void BuildLobbyScene(Scene& scene, Transform* root, const LobbySceneParts& parts) {
    if (!parts.canvases || !parts.lobbyController) {
        engine::Log::Error("BuildLobbyScene: the canvases or the lobby controller are missing.");
        return;
    }
    const GameCanvases& canvases = *parts.canvases;
    RegisterChestScreenTemplates();
    LootBoxCanvas lootBoxCanvas = BuildLootBoxCanvas(scene, root);
    CurrentGearUI* currentGear = BuildCurrentGearCanvas(scene, root);
    CoinCanvas coins = BuildCoinCanvas(scene, root);
    // The coins are pulled to the money icon. It is found by path, so renaming an object in the
    // status bar leaves this target unset.
    if (coins.attractor && canvases.statusBar.canvas)
        if (Transform* money = canvases.statusBar.canvas->transform().Find("Bar/Money/Icon"))
            if (auto* pull = coins.attractor->_moneyAttractor.Get())
                pull->SetTarget(money->gameObject().GetComponent<engine::ui::RectTransform>());

    LootBoxSettings settings = LootBoxSettings::Load(parts.dataDir / "lootbox.json");
    engine::Camera* chestCamera = nullptr;
    LootBoxAnimation* lootBox = BuildLootBox(scene, root, settings, parts.icons, parts.audioManager, parts.dataDir, chestCamera);
    lootBox->_canvas = lootBoxCanvas.canvas;
    if (lootBoxCanvas.rawImage && chestCamera)
        lootBoxCanvas.rawImage->AddComponent<engine::ui::RawImage>()->texture = chestCamera->targetTexture;
    // The lobby's own camera never sees the loot box.
    for (engine::Camera* camera : scene.FindObjectsOfType<engine::Camera>(true))
        if (camera != chestCamera) camera->cullingMask &= ~(1u << settings.layer);

    GameObject* lobby = scene.CreateGameObject("Lobby", root);
    auto* chest = scene.CreateGameObject("Chest", &lobby->transform())->AddComponent<Chest>();
    chest->_moneyAttractor = coins.attractor;
    chest->_chestLevel = canvases.lobby.chestLevel;
    auto* opener = scene.CreateGameObject("ChestOpener", &lobby->transform())->AddComponent<ChestOpener>();
    opener->_icons = parts.icons;
    opener->_currentGearUI = currentGear;
    opener->_chest = chest;
    opener->_lootBoxAnimation = lootBox;
    opener->_chestCamera = chestCamera;
    opener->openLootboxButton = canvases.lobby.chestButton;

    LobbyController* controller = parts.lobbyController;
    auto prefabs = std::make_shared<WeaponPrefabs>(WeaponPrefabs::LoadFile((parts.dataDir / "weapon_prefabs.json").string()));
    LobbyStage stage = BuildLobbyStage(scene, root, parts.dataDir, prefabs);
    controller->_skinViewer = stage.skinViewer;
    controller->_lobbyStage = stage.root;
    controller->_chestOpener = opener;
    controller->battleButtonWidget = canvases.lobby.battleButton;
    controller->_outOfKeysReward =
        scene.CreateGameObject("OutOfKeysReward", &lobby->transform())->AddComponent<OutOfKeysReward>();
    if (engine::ui::Button* gearButton = canvases.lobby.gearInfoButton) {
        auto* gear = gearButton->gameObject().AddComponent<TotalGearInformation>();
        gear->totalGearInformationButton = gearButton;
        controller->_totalGearInformation = gear;
    }
    // The index decides which text shows which total, so the order must match the one the lobby
    // canvas uses.
    if (StatsUI* stats = parts.inventory ? parts.inventory->_statsUI : nullptr) {
        stats->hpTMP = canvases.lobby.stats[0];
        stats->atkTMP = canvases.lobby.stats[1];
        stats->defTMP = canvases.lobby.stats[2];
        stats->spdTMP = canvases.lobby.stats[3];
        stats->powerTMP = canvases.lobby.stats[4];
    }
    // Both arrays are indexed by item type number. The watcher sits on the rarity frame's object
    // and reads the cell; a type lacking either gets no watcher.
    for (int t = 0; t < ItemTypeCount; ++t) {
        engine::ui::Image* frame = canvases.lobby.inventoryCells[size_t(t)].rarityIcon;
        if (!frame || !parts.cells[size_t(t)]) continue;
        auto* watcher = frame->gameObject().AddComponent<ItemPressWatcher>();
        watcher->_inventoryCell = parts.cells[size_t(t)];
    }
}
