// The player character's per-step work (target search, the whole step), the range ring's redraw
// and the making of a character with four weapons. The per-step work must not allocate.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "AllocationCount.h"
#include "Battle/BattleGunPanel.h"
#include "Battle/Player/IPlayerControls.h"
#include "Battle/Player/PlayerCharacterTemplate.h"
#include "Battle/Player/PlayerCombat.h"
#include "Battle/Player/PlayerController.h"
#include "Battle/Player/PlayerMovement.h"
#include "Battle/Player/TouchControls.h"
#include "Battle/Weapons/BattleAnimators.h"
#include "GameScene.h"
#include "Lobby/Inventory.h"
#include "Range/RangeDrawer.h"
#include "engine/anim/RigProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/LineRenderer.h"

namespace {
using namespace engine;

// Controls that report no movement and no touch, so the player gets no input to walk on and
// iterations stay alike.
struct StillControls : IPlayerControls {
    glm::vec3 GetMoveVector() override { return glm::vec3(0.0f); }
    bool IsControls(const glm::vec3&) override { return false; }
    void Enable() override {}
    void Disable() override {}
};

// A gun of range 12 that fires nothing, so the search does its in-range work.
struct BenchGun : Weapon {
    void InitForPlayer(Transform*, Collider*, Rarity, float, AdditionalAttributes, ItemType) override {
        characteristics.range = 12.0f;
        // The ammo starts full at 8 of 8, and the empty Shooting below uses none of it up.
        characteristics.maxAmmo = 8;
        _ammo.SetValue(8);
    }
    void Shooting(const glm::vec3&) override {}
};

// A character with its gun among 12 enemies within 25 units and six walls.
struct Arena {
    std::unique_ptr<Scene> scene;
    StillControls controls;
    PlayerController* player = nullptr;

    Arena() {
        Time::Reset();
        scene = std::make_unique<Scene>();
        scene->MakeCurrent();
        std::ifstream in(std::string(GAME_DATA_DIR) + "/physics_layers.json");
        // Must come before the NameToLayer calls below, which look up layers by name.
        PhysicsLayers::LoadFromJson(nlohmann::json::parse(in));
        RigProfile::LoadAll(std::string(GAME_DATA_DIR) + "/rig.json");
        PlayerCharacterAssets assets;
        assets.animators = BattleAnimators::Load(GAME_DATA_DIR);
        GameObject* floor = scene->CreateGameObject("Floor");
        // The box is 1 high and centred at -0.5, so its top lies at y = 0, where the enemies
        // stand.
        floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<BoxCollider>()->SetSize({80.0f, 1.0f, 80.0f});
        for (int i = 0; i < 12; ++i) {
            GameObject* e = scene->CreateGameObject("Enemy");
            e->SetLayer(PhysicsLayers::NameToLayer("Enemy"));
            float a = 6.2831853f * float(i) / 12.0f;
            // Enemy i stands at i times 30 degrees and 5 + i units away: enemy 3 is at x = 8, z =
            // 0. Distances run from 5 to 16, on both sides of the gun's range of 12.
            e->transform().SetPosition({std::sin(a) * (5.0f + float(i)), 0.0f, std::cos(a) * (5.0f + float(i))});
            e->AddComponent<CapsuleCollider>()->SetCenter({0.0f, 0.9f, 0.0f});
        }
        for (int i = 0; i < 6; ++i) {
            GameObject* w = scene->CreateGameObject("Wall");
            w->SetLayer(PhysicsLayers::NameToLayer("Obstacle"));
            // The half step puts walls at 30, 90, 150 degrees and so on, 4 units out and so nearer
            // than the closest enemy. Seen from the centre, enemy 1 at 30 degrees is behind a
            // wall, while enemy 0 at 0 degrees is in the open. The search thus meets both cases.
            float a = 6.2831853f * (float(i) + 0.5f) / 6.0f;
            w->transform().SetPosition({std::sin(a) * 4.0f, 1.0f, std::cos(a) * 4.0f});
            w->AddComponent<BoxCollider>()->SetSize({2.0f, 2.0f, 0.3f});
        }
        GameObject* panelObject = scene->CreateGameObject("Panel");
        auto* panel = panelObject->AddComponent<BattleGunPanel>();
        GameObject* go = scene->Build([&](Scene& s, Transform* parent) { return PlayerCharacterTemplate::Build(s, parent, assets); });
        player = go->GetComponent<PlayerController>();
        player->Init(panel, nullptr, &controls, nullptr, nullptr);
        auto* slot = scene->CreateGameObject("Slot", &panelObject->transform())->AddComponent<BattleWeapon>();
        // The panel gets one slot, at index 0, which is the index SelectWeapon is given below.
        panel->_battleWeapon = {slot};
        // The gun hangs under the player's GunsRoot, so the character must be built before it.
        auto* gun = scene->CreateGameObject("Gun", player->GunsRoot())->AddComponent<BenchGun>();
        gun->_layerAnimation = WeaponLayerAnimation::Handgun;
        Item pistol;
        pistol.Type = ItemType::Pistol;
        pistol.SkinId = 1;
        bool created = false;
        slot->Create(pistol, gun, nullptr, 0.0f, {}, created);
        panel->SelectWeapon(0);
        // One step runs with the weapon selected before the player is started, and another follows
        // the start, so both stay outside what the benches time.
        scene->Step(0.02f);
        player->StartedInstantly();
        scene->Step(0.02f);
    }
    ~Arena() {
        // The scene is released first, while the player instance, layers and time its objects used
        // are still set. Those are static and would otherwise carry over into the next Arena.
        scene.reset();
        PlayerController::Instance.Reset();
        PhysicsLayers::ResetDefaults();
        Time::Reset();
    }
};

void BM_PlayerSearchEnemy(benchmark::State& state) {
    Arena arena;
    auto* combat = arena.player->GetComponent<PlayerCombat>();
    auto* movement = arena.player->GetComponent<PlayerMovement>();
    // One search before the count is taken keeps allocations made only on a first call out of the
    // result.
    combat->SearchEnemy(*movement);
    long before = BenchAllocationCount();
    for (auto _ : state) combat->SearchEnemy(*movement);
    // The total for the whole run, not per iteration. The expected value is 0; a search that
    // allocates each time gives a number that grows with the iterations.
    state.counters["allocs"] = double(BenchAllocationCount() - before);
}
BENCHMARK(BM_PlayerSearchEnemy)->Unit(benchmark::kMicrosecond);

void BM_PlayerStep(benchmark::State& state) {
    Arena arena;
    // Warms up as above. Calling FixedUpdate directly leaves out the scene's own step, so the time
    // is the player's work alone.
    arena.player->FixedUpdate();
    long before = BenchAllocationCount();
    for (auto _ : state) arena.player->FixedUpdate();
    state.counters["allocs"] = double(BenchAllocationCount() - before);
}
BENCHMARK(BM_PlayerStep)->Unit(benchmark::kMicrosecond);

void BM_RangeDrawerRedraw(benchmark::State& state) {
    Time::Reset();
    auto scene = std::make_unique<Scene>();
    scene->MakeCurrent();
    auto* drawer = scene->CreateGameObject("RangeDrawer")->AddComponent<RangeDrawer>();
    GameObject* rotator = scene->CreateGameObject("Rotator", &drawer->transform());
    // The fields are filled by hand here. The line renderer sits on the rotator, a child of the
    // drawer, so both fields point at the same object.
    drawer->_lineRenderer = rotator->AddComponent<LineRenderer>();
    drawer->_rotator = rotator;
    // Sets the radius before counting starts, so the work of the change itself is in neither the
    // time nor the allocations.
    drawer->ChangeRadius(13.0f);
    long before = BenchAllocationCount();
    for (auto _ : state) drawer->Redraw();
    state.counters["allocs"] = double(BenchAllocationCount() - before);
    // Reported so that the time can be read against the number of segments drawn.
    state.counters["segments"] = drawer->Segments();
}
BENCHMARK(BM_RangeDrawerRedraw)->Unit(benchmark::kMicrosecond);

// The whole game, then per iteration: a character from its template with Init and four weapons.
void BM_CreateCharacterWithFourWeapons(benchmark::State& state) {
    auto saveDir = std::filesystem::temp_directory_path() / ("dungeon-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(saveDir);
    Time::Reset();
    auto scene = std::make_unique<Scene>();
    scene->MakeCurrent();
    GameSceneConfig config;
    config.dataDir = GAME_DATA_DIR;
    config.saveDir = saveDir;
    GameSceneRefs refs = BuildGameScene(*scene, config);
    // Gives the new scene ten frames to start before its inventory is changed.
    for (int i = 0; i < 10; ++i) scene->Step(1.0f / 60.0f);
    Inventory* inventory = scene->FindObjectsOfType<Inventory>(true).front();
    // Three weapons are equipped here; the fourth has to come from what a new game already has
    // equipped.
    for (ItemType t : {ItemType::Shotgun, ItemType::Rifle, ItemType::Grenade}) {
        Item item;
        item.Type = t;
        item.SkinId = 1;
        inventory->EquipItem(item);
    }
    BattleGunPanel* panel = refs.player.gunPanel;
    // Follows the equipping, so the panel is set up with an inventory that already holds these
    // weapons.
    panel->Init(inventory);
    auto* controls = scene->FindObjectsOfType<TouchControls>(true).front();
    for (auto _ : state) {
        // Without a battle object the parent is null and the character is created with no parent.
        GameObject* go = scene->Instantiate(PlayerCharacterTemplate::Name, refs.player.battle ? &refs.player.battle->transform() : nullptr);
        auto* player = go->GetComponent<PlayerController>();
        player->Init(panel, inventory, controls, refs.player.aimCircle, nullptr);
        // Comes after the player's Init, since the weapons are loaded for this very player.
        panel->LoadEquip(player);
        state.PauseTiming();
        // The weapons are cleared while their character still exists, then it is destroyed and a
        // step lets the scene finish the removal. None of this is timed, and characters do not
        // pile up over the iterations.
        panel->ClearEquip();
        scene->Destroy(go);
        scene->Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
    // The scene goes before the statics and the save folder it was built on; the folder is deleted
    // last.
    scene.reset();
    ResetGameStatics();
    Time::Reset();
    std::filesystem::remove_all(saveDir);
}
BENCHMARK(BM_CreateCharacterWithFourWeapons)->Unit(benchmark::kMillisecond);

}  // namespace
