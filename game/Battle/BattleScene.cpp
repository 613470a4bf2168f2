/*
 * Loads the battle data, assembles the battle's object tree under gameRoot and joins its
 * components by plain pointers. The level manager is the hub: it receives the area data, the two
 * parents, the navigation wrapper and the helper components. The offers go to the controller
 * alone, which also gets the level manager and the root. Controller, training and the canvas timer
 * are optional, and the tree is built without them too.
 */
#include "Battle/BattleScene.h"

#include "Battle/AreaTimer.h"
#include "Battle/BattleInteractItems.h"
#include "Battle/BattleLevelManager.h"
#include "Battle/BattleLevelUI.h"
#include "Battle/BossSpawner.h"
#include "Battle/CollectibleInventory.h"
#include "Battle/LevelContent.h"
#include "Battle/Weapons/BattleAnimators.h"
#include "Battle/Weapons/WeaponTemplates.h"
#include "BattleController.h"
#include "GloballyUpdatedNavMeshSurface.h"
#include "Rewards/ExtendTimerReward.h"
#include "Rewards/MedkitInBattleReward.h"
#include "Rewards/ReviveReward.h"
#include "Training/Training.h"
#include "UI/Screens.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/Light.h"

using engine::GameObject;

GameObject* BattleScene::Build(engine::Scene& scene, engine::Transform* gameRoot, const std::filesystem::path& dataDir,
                               const BattleCanvas& canvas, BattleController* controller, Training* training) {
    WeaponTemplates::Register(dataDir);
    BattleAnimators::Current = BattleAnimators::Load(dataDir.string());
    LevelContentData levels = LevelContent::Load(dataDir);
    // The loaded levels are split: the tutorial area goes to training, while the worlds and the
    // two substitute sets go to the level manager below.
    if (training) training->areaData = levels.tutorial;

    GameObject* battle = scene.CreateGameObject("Battle", gameRoot);
    // Switched off before anything is attached, so the rest of the tree is put together under an
    // inactive root.
    battle->SetActive(false);  // woken by the battle controller in battle mode
    engine::Transform* b = &battle->transform();
    auto* levelManager = battle->AddComponent<BattleLevelManager>();
    GameObject* level = scene.CreateGameObject("Level", b);
    GameObject* bullets = scene.CreateGameObject("Bullets", b);
    levelManager->_parent = level;
    levelManager->_bulletsParent = &bullets->transform();
    levelManager->_areaDatas = levels.worlds;
    levelManager->_replacedFirstAreaData = levels.replacedFirstWorld;
    levelManager->_fallbackAreaData = levels.fallback;

    GameObject* nav = scene.CreateGameObject("NavMesh", b);
    auto* surface = nav->AddComponent<engine::NavMeshSurface>();
    // This is a bit mask, not a layer number: only bit 12 is set, which gives 4096. Assigning
    // plain 12 would select layers 2 and 3 instead.
    surface->layerMask = 1u << 12;  // Obstacle
    // Walkable ground is cut back from obstacles by this radius, so a passage has to be wider than
    // about 1.0, twice 0.5, for a path to run through it.
    surface->settings.agentRadius = 0.5f;
    surface->settings.agentHeight = 2.0f;
    surface->settings.agentClimb = 0.4f;
    surface->settings.agentMaxSlope = 45.0f;
    auto* global = nav->AddComponent<GloballyUpdatedNavMeshSurface>();
    global->m_Surface = surface;
    // The level manager is given the wrapper and not the surface itself, so the wrapper's
    // m_Surface has to be set for it to have a surface to work on.
    levelManager->_navMeshSurface = global;

    levelManager->_collectibleInventory = scene.CreateGameObject("CollectibleInventory", b)->AddComponent<CollectibleInventory>();
    levelManager->_interactItems = scene.CreateGameObject("BattleInteractItems", b)->AddComponent<BattleInteractItems>();
    levelManager->_bossSpawner = scene.CreateGameObject("BossSpawner", b)->AddComponent<BossSpawner>();

    auto* timer = scene.CreateGameObject("AreaTimer", b)->AddComponent<AreaTimer>();
    // The timer component exists even without a canvas text; its text and panel are then left as
    // they were constructed. The panel is the text's own object, so hiding the panel hides the
    // text.
    if (canvas.timer) {
        timer->_timerText = canvas.timer;
        timer->_panel = &canvas.timer->gameObject();
    }
    levelManager->_areaTimer = timer;
    auto* header = scene.CreateGameObject("BattleLevelUI", b)->AddComponent<BattleLevelUI>();
    header->_areaTMP = canvas.areaName;
    levelManager->_levelUI = header;

    GameObject* offers = scene.CreateGameObject("Offers", b);
    auto* revive = scene.CreateGameObject("ReviveReward", &offers->transform())->AddComponent<ReviveReward>();
    auto* extend = scene.CreateGameObject("ExtendTimerReward", &offers->transform())->AddComponent<ExtendTimerReward>();
    auto* medkit = scene.CreateGameObject("MedkitInBattleReward", &offers->transform())->AddComponent<MedkitInBattleReward>();

    GameObject* sun = scene.CreateGameObject("DirectionalLight", b);
    sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<engine::Light>();

    // Without a controller the returned root is the caller's only direct way to reach and wake the
    // battle.
    if (controller) {
        controller->_levelManager = levelManager;
        controller->_reviveReward = revive;
        controller->_extendTimerReward = extend;
        controller->_medkitInBattleReward = medkit;
        controller->_battleRoot = battle;
    }
    return battle;
}
