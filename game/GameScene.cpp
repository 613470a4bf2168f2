/*
 * Assembles the game scene in code and wires its parts together by pointer. BuildGameScene fills
 * an inactive root with services, managers, canvases and battle objects, then adds the dependency
 * context, the ad and analytics services and, at the end, the loader that is given the root. Parts
 * are created before the calls that link them, so many lines depend on earlier ones.
 * FlushSaveOnQuit and ResetGameStatics work on static state, which outlives a scene.
 */
#include "GameScene.h"

#include "Audio/AudioManager.h"
#include "Audio/GameAudio.h"
#include "Bank.h"
#include "BattleController.h"
#include "Battle/BattleLevelManager.h"
#include "Battle/BattleScene.h"
#include "Battle/EnemyContent.h"
#include "Battle/Enemy/BossTemplates.h"
#include "Battle/BossSpawner.h"
#include "Battle/EnemyStatics.h"
#include "Battle/CollectibleInventory.h"
#include "Battle/LevelContent.h"
#include "Battle/BattleGunPanel.h"
#include "Battle/PlayerBattleObjects.h"
#include "Range/AimCircle.h"
#include "Battle/Player/PlayerController.h"
#include "Battle/Weapons/BattleAnimators.h"
#include "Battle/Player/TouchControls.h"
#include "CameraController.h"
#include "CorvaltAnalytics/AnalyticsManager.h"
#include "FirstSceneLoader.h"
#include "GameManager.h"
#include "GameplaySceneInstaller.h"
#include "GlobalEventManager.h"
#include "GlobalTimerTick.h"
#include "Battle/Weapons/WeaponEffectTemplates.h"
#include "Lobby/Inventory.h"
#include "Lobby/InventoryCell.h"
#include "Lobby/LobbyScene.h"
#include "Lobby/SkinViewer.h"
#include "Lobby/StatsUI.h"
#include "Training/ShotTrainingTemplate.h"
#include "UI/CheatMenuScreen.h"
#include "Item/Item.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsLayers.h"
#include <fstream>
#include <nlohmann/json.hpp>
#include "Lobby/OfflineKeyGenerator.h"
#include "Lobby/Shop.h"
#include "LobbyController.h"
#include "ObjectPooler.h"
#include "Quests/QuestManager.h"
#include "Rewards/AdViewer.h"
#include "Rewards/BannerAdViewer.h"
#include "Rewards/RewardedAdViewer.h"
#include "SaveManager.h"
#include "ScriptableObject/Icons.h"
#include "ServiceInstaller.h"
#include "ServicesObjects.h"
#include "Settings.h"
#include "SharedData.h"
#include "Training/Training.h"
#include "UI/CanvasSwitcher.h"
#include "UI/OfferScreens.h"
#include "UI/PeripheryScreens.h"
#include "UI/RateUs.h"
#include "UI/UIFactory.h"
#include "UI/LobbyEconomyScreens.h"
#include "UI/Screens.h"
#include "UI/DropChanceScreens.h"
#include "Vibration.h"
#include "engine/audio/Audio.h"
#include "Veskar/AdsManager.h"
#include "engine/ui/EventSystem.h"

using engine::GameObject;
using engine::Scene;
using engine::Transform;

namespace {
// The items the cells hold before anything is equipped, authored in data/inventory.json.
std::vector<Item> LoadPlaceholders(const std::filesystem::path& dataDir) {
    // One slot per item type, indexed by the enum value. Each starts as a default item of its own
    // type, so an unreadable file or a skipped entry still leaves a slot with the right type.
    std::vector<Item> items(static_cast<size_t>(ItemTypeCount));
    for (int t = 0; t < ItemTypeCount; ++t) items[size_t(t)].Type = ItemType(t);
    std::optional<nlohmann::json> read = engine::JsonReader::ReadFile(dataDir / "inventory.json");
    if (!read) {
        engine::Log::Error("GameScene: the cells start empty.");
        return items;
    }
    nlohmann::json& doc = *read;
    if (!doc.is_object() || !doc.contains("placeholders") || !doc["placeholders"].is_array()) {
        engine::Log::Error("GameScene: inventory.json has no list of placeholders; the cells start empty.");
        return items;
    }
    for (auto& entry : doc["placeholders"]) {
        std::optional<Item> item = Item::FromJson(entry.dump());
        // The type is checked before it serves as an index, so the write below stays inside the
        // vector. When two entries share a type, the later one wins.
        if (!item || int(item->Type) < 0 || int(item->Type) >= ItemTypeCount || item->Level != 0) {
            engine::Log::Error("GameScene: a placeholder in inventory.json is not a level-0 item; it is skipped.");
            continue;
        }
        items[size_t(item->Type)] = *item;
    }
    return items;
}

// The boss templates and the rotation the spawner brings them in.
void RegisterBosses(Scene& scene, const std::filesystem::path& dataDir) {
    // Registration gives the list of names, which every spawner found in the scene then receives.
    std::vector<std::string> bosses = BossTemplates::Register(dataDir);
    for (BossSpawner* spawner : scene.FindObjectsOfType<BossSpawner>(true)) spawner->_bossPrefabs = Prefabs(bosses);
}

// Gives the component an object of its own under the parent and returns it for wiring. T cannot be
// deduced from the arguments, so the caller has to name it.
template <class T>
T* Manager(Scene& s, Transform* parent, const char* name) {
    return s.CreateGameObject(name, parent)->AddComponent<T>();
}
}  // namespace

// The returned pointers are plain references into the scene and last only as long as their
// objects. The loading object and its loader go first, once loading is over.
GameSceneRefs BuildGameScene(Scene& scene, const GameSceneConfig& config) {
    // Set before the SaveManager component is created below, so the folder is in place when that
    // component first needs its file.
    SaveManager::SetSaveDirectory(config.saveDir);
    GameSceneRefs refs;
    {
        // A missing file and a table that LoadFromJson rejects end in the same error, and the
        // building goes on.
        std::optional<nlohmann::json> table = engine::JsonReader::ReadFile(config.dataDir / "physics_layers.json");
        if (!table || !engine::PhysicsLayers::LoadFromJson(*table))
            engine::Log::Error("GameScene: physics_layers.json cannot be read; the default layers apply.");
    }

    // The game root is built inactive: nothing under it may run before the loader wakes it.
    GameObject* game = scene.CreateGameObject("Game");
    game->SetActive(false);
    Transform* root = &game->transform();
    refs.game = game;

    auto* services = scene.CreateGameObject("Services", root);
    auto* save = services->AddComponent<SaveManager>();
    auto* bank = services->AddComponent<Bank>();
    auto* icons = services->AddComponent<Icons>();
    icons->LoadFile((config.dataDir / "icons.json").string());
    auto* installer = services->AddComponent<ServiceInstaller>();

    auto* managers = scene.CreateGameObject("Managers", root);
    Transform* m = &managers->transform();
    // GameManager skips a manager whose field is null, so a new manager needs its assignment here
    // as well as its creation.
    auto* gm = Manager<GameManager>(scene, m, "GameManager");
    gm->_training = Manager<Training>(scene, m, "Training");
    gm->_canvasSwitcher = Manager<CanvasSwitcher>(scene, m, "CanvasSwitcher");
    gm->_globalTimer = Manager<GlobalTimerTick>(scene, m, "GlobalTimerTick");
    gm->_adViewer = Manager<AdViewer>(scene, m, "AdViewer");
    gm->_rateUs = Manager<RateUs>(scene, m, "RateUs");
    gm->_cameraController = Manager<CameraController>(scene, m, "CameraController");
    {
        std::optional<nlohmann::json> cameras = engine::JsonReader::ReadFile(config.dataDir / "cameras.json");
        // An unreadable cameras.json still leads to a BuildRig call, with an empty object.
        gm->_cameraController->BuildRig(cameras ? *cameras : nlohmann::json::object());
    }
    gm->_lobbyController = Manager<LobbyController>(scene, m, "LobbyController");
    gm->_battleController = Manager<BattleController>(scene, m, "BattleController");
    gm->_questManager = Manager<QuestManager>(scene, m, "QuestManager");
    gm->_keyGenerator = Manager<OfflineKeyGenerator>(scene, m, "OfflineKeyGenerator");
    gm->_shop = Manager<Shop>(scene, m, "Shop");
    gm->_audioManager = Manager<AudioManager>(scene, m, "AudioManager");
    // SetUp works on the audio manager created just above, and only when the audio data has
    // loaded.
    if (GameAudio::Load(config.dataDir)) GameAudio::SetUp(*gm->_audioManager);
    gm->_settings = Manager<Settings>(scene, m, "Settings");
    gm->_rewardedAdViewer = Manager<RewardedAdViewer>(scene, m, "RewardedAdViewer");
    gm->_bannerAdViewer = Manager<BannerAdViewer>(scene, m, "BannerAdViewer");
    WeaponEffectTemplates::CreatePooler(scene, m, config.dataDir / "pools.json");
    auto* inventory = Manager<Inventory>(scene, m, "Inventory");
    InventoryCell* inventoryCells[ItemTypeCount] = {};
    {
        std::vector<Item> placeholders = LoadPlaceholders(config.dataDir);
        // These addresses must stand in the order of ItemType: the loop uses one index for the
        // type, its placeholder and its cell field. A new item type needs an entry here too, or
        // the loop would read past the end of the array.
        InventoryCell** cells[] = {&inventory->_head,   &inventory->_torso,   &inventory->_legs,  &inventory->_gloves,
                                   &inventory->_vest,   &inventory->_boots,   &inventory->_pistol, &inventory->_shotgun,
                                   &inventory->_rifle,  &inventory->_grenade};
        Transform* inv = &inventory->gameObject().transform();
        for (int t = 0; t < ItemTypeCount; ++t) {
            auto* cell = Manager<InventoryCell>(scene, inv, ToString(ItemType(t)).c_str());
            // The cell gets its own copy of the placeholder, as the vector is gone at the end of
            // this block.
            cell->item = placeholders[size_t(t)];
            *cells[t] = cell;
            inventoryCells[t] = cell;
        }
        inventory->_icons = icons;
        inventory->_statsUI = Manager<StatsUI>(scene, inv, "StatsUI");
        gm->_lobbyController->_inventory = inventory;
        gm->_lobbyController->_skinViewer = Manager<SkinViewer>(scene, inv, "SkinViewer");
    }
    auto* uiFactory = Manager<UIFactory>(scene, m, "UIFactory");
    auto* touch = Manager<TouchControls>(scene, m, "TouchControls");

    // The interface: canvases made from their templates and handed to the shell's managers.
    RegisterScreenTemplates(config.dataDir);
    RegisterShotTrainingTemplate(config.dataDir);
    // The canvases are needed by most of the wiring below, so they are built before it. The copy
    // in refs goes back to the caller.
    GameCanvases canvases = BuildGameCanvases(scene, root);
    refs.canvases = canvases;
    BattleScene::Build(scene, root, config.dataDir, canvases.battle, gm->_battleController, gm->_training);
    refs.player = PlayerBattleObjects::Build(scene, root, canvases.battle, touch, icons, config.dataDir);
    // The battle controller was created before the player's objects, so it gets the gun panel and
    // aim circle only now.
    gm->_battleController->_battleGunPanel = refs.player.gunPanel;
    gm->_battleController->_aimCircle = refs.player.aimCircle;
    // The cells were made before the canvases existed, so their widgets are filled in here. Widget
    // set t belongs to the cell of ItemType t, the same index as in the loop that created the
    // cells.
    for (int t = 0; t < ItemTypeCount; ++t) {
        const InventoryCellWidgets& w = canvases.lobby.inventoryCells[size_t(t)];
        inventoryCells[t]->itemIcon = w.itemIcon;
        inventoryCells[t]->rarityIcon = w.rarityIcon;
        inventoryCells[t]->levelTMP = w.levelTMP;
    }
    bank->SetStatusBar(canvases.statusBar.statusBar);
    // The level manager is read from its handle at this moment, so whatever sets that handle has
    // to run earlier.
    BuildCheatMenu(scene, root, config.dataDir, canvases, gm->_battleController->_levelManager.Get());
    gm->_canvasSwitcher->SetCanvases(canvases.lobby.canvas, canvases.battle.canvas, canvases.shop.canvas,
                                     canvases.statusBar.canvas);
    EnemyContent::Build(scene, root, config.dataDir, canvases.battle, icons);
    // Searches the scene for spawners, so it must come after they are built; one created later
    // would get no boss list.
    RegisterBosses(scene, config.dataDir);
    // The popup canvas may be absent; the factory then gets a null parent.
    uiFactory->SetCanvasParent(canvases.popups ? &canvases.popups->transform() : nullptr);
    uiFactory->SetPrefabs(LoadPopupPrefabs(config.dataDir));
    // This call and the next receive the whole GameManager, so they come after its manager fields
    // have been assigned.
    BuildLobbyEconomy(scene, config.dataDir, canvases, *gm);
    BuildPeriphery(scene, root, config.dataDir, canvases, *gm);
    gm->_settings->SetButton(canvases.lobby.settingsButton);
    gm->_settings->SetAudioCurve(Settings::LoadAudioCurve(config.dataDir / "settings.json"));
    // Links the visible button to the controller's own battleButton event, which GameManager
    // listens to: a click ends in BattleModeClicked and a switch to battle. The lambda holds a
    // handle instead of the pointer, so a click after the controller is destroyed does nothing.
    if (engine::ui::Button* battleButton = canvases.lobby.battleButton) {
        engine::Handle<LobbyController> lobby(gm->_lobbyController);
        battleButton->onClick.AddListener([lobby] {
            if (LobbyController* l = lobby.Get()) l->battleButton.Invoke();
        });
    }
    {
        // The parts hold the address of refs.canvases, a member of a local variable, so that
        // pointer is meant for this call and must not be relied on after the function returns. The
        // cell list starts empty and the loop fills it by item type.
        LobbySceneParts lobbyParts{icons, inventory, gm->_lobbyController, gm->_audioManager, &refs.canvases, {}, config.dataDir};
        for (int t = 0; t < ItemTypeCount; ++t) lobbyParts.cells[size_t(t)] = inventoryCells[t];
        BuildLobbyScene(scene, root, lobbyParts);
    }
    BuildDropChanceButton(scene, canvases.lobby, gm->_lobbyController);
    BuildOutOfKeysButton(canvases.lobby, gm->_lobbyController);
    engine::ui::EventSystem::Of(scene);

    // Filled while the root is still inactive, so the installer has its references before it can
    // start.
    installer->_saveManager = save;
    installer->_gameManager = gm;
    installer->_icons = icons;

    // Bindings and injection come first, before the loader and before the root wakes.
    scene.Build([&](Scene& s, Transform*) {
        // GameplaySceneInstaller::Awake binds and injects from these fields, so they are set
        // inside the callback, before Build gets the object back.
        GameObject* context = s.CreateGameObject("SceneContext");
        auto* bindings = context->AddComponent<GameplaySceneInstaller>();
        bindings->touchControls = touch;
        bindings->bank = bank;
        bindings->inventory = inventory;
        bindings->uiFactory = uiFactory;
        bindings->training = gm->_training;
        // Injection covers what stands under this root when it runs, so components that need it
        // must be created above this block.
        bindings->gameRoot = game;
        return context;
    });

    // The ad wrapper and the analytics facade live beside the root: the loader needs them first.
    ServicesObjects::Create(scene, ServicesSettings::Load(config.dataDir / ServicesSettings::FileName));

    // Here too the fields are set before Build receives the object. The loader is told to remove
    // its own object, which stands outside the game root, so the game is not removed with it.
    scene.Build([&](Scene& s, Transform*) {
        GameObject* loading = s.CreateGameObject("Loading");
        auto* loader = loading->AddComponent<FirstSceneLoader>();
        loader->game = game;
        loader->delete_ = loading;
        refs.loading = loading;
        refs.loader = loader;
        return loading;
    });

    // Last under the root, so every manager has been created (its instance set) before
    // ServiceInstaller starts the Init chain at its own creation.
    services->transform().SetAsLastSibling();

    refs.gameManager = gm;
    refs.saveManager = save;
    refs.training = gm->_training;
    refs.lobbyController = gm->_lobbyController;
    return refs;
}

// With no SaveManager there is nothing to write, and that counts as success. The outcome is read
// from the save file after SaveData; asked earlier, the flag would tell of a previous flush.
bool FlushSaveOnQuit() {
    auto* save = SaveManager::instance.Get();
    if (!save) return true;
    save->SaveData();
    return !save->File().LastFlushFailed();
}

// Statics survive the scene, so a second scene in the same process would otherwise start with the
// first one's mode, listeners and instances. A new static instance or run-wide value needs a line
// here.
void ResetGameStatics() {
    GlobalEventManager::ResetForTests();
    GameManager::ResetForTests();
    SharedData::ResetForTests();
    SaveManager::instance.Reset();
    GlobalTimerTick::Instance.Reset();
    AudioManager::Instance.Reset();
    QuestManager::instance.Reset();
    // The observer is a static of its own, so resetting the instance handle does not clear it.
    QuestManager::progressObserver = nullptr;
    RewardedAdViewer::Instance.Reset();
    Veskar::AdsManager::ResetForTests();
    CorvaltAnalytics::AnalyticsManager::ResetForTests();
    CameraController::Instance.Reset();
    PlayerController::Instance.Reset();
    Vibration::ResetForTests();
    engine::Audio::Reset();
    BattleLevelManager::ResetForTests();
    BattleAnimators::ResetForTests();
    ResetEnemyStatics();
    CollectibleInventory::Instance.Reset();
    LevelContent::ResetForTests();
    ObjectPooler::instance.Reset();
}
