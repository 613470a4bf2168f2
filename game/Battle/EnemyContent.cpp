/*
 * Builds the enemies' part of a battle scene from the JSON files in the data directory. Build
 * registers the templates first, then finds or creates the run store, the pooler and the header,
 * and last fills the header and the loot bar with UI nodes. The steps are joined by pointers: the
 * loot bar is handed to the store, and the boxes and area name to the header. Without a usable
 * pool list or style file it goes on with built-in pools or an empty style object.
 */
#include "Battle/EnemyContent.h"

#include "Battle/BattleLevelUI.h"
#include "Battle/CollectibleInventory.h"
#include "Battle/CollectibleInventoryBar.h"
#include "Battle/CollectibleTemplates.h"
#include "Battle/Enemy/EnemyTemplates.h"
#include "Battle/Weapons/BattleAnimators.h"
#include "ObjectPooler.h"
#include "UI/EndPanelTemplates.h"
#include "UI/Screens.h"
#include "UI/UIBuilder.h"
#include "engine/core/JsonReader.h"
#include "engine/anim/RigProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace {

// When the reader returns nothing the result is a null JSON value, so callers test is_object()
// before they look up a key.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::optional<nlohmann::json> doc = engine::JsonReader::ReadFile(path);
    return doc ? std::move(*doc) : nlohmann::json();
}

// Returns the first instance not marked destroyed, so a repeated Build reuses it; the parent and
// name count only when a new object is made.
template <class T>
T* FindOrAdd(engine::Scene& scene, Transform* parent, const char* name) {
    for (T* found : scene.FindObjectsOfType<T>(true))
        if (!found->IsDestroyed()) return found;
    return scene.CreateGameObject(name, parent)->template AddComponent<T>();
}

// The pools of data/pools.json; the floating texts and blood hits when the file has none.
std::vector<ObjectPooler::Pool> LoadPools(const std::filesystem::path& dataDir) {
    std::vector<ObjectPooler::Pool> pools;
    nlohmann::json doc = ReadJson(dataDir / "pools.json");
    // A root that is not an object gives end(), so the one test below covers an unread file, a
    // wrong root and a missing key.
    auto list = doc.is_object() ? doc.find("pools") : doc.end();
    if (list != doc.end() && list->is_array()) {
        for (const auto& p : *list) {
            // The is_object() test must stand first, because value() throws on other JSON types.
            // The null default makes a missing key fail its type test, so the entry is skipped and
            // the rest still load.
            if (!p.is_object() || !p.value("tag", nlohmann::json()).is_string() ||
                !p.value("prefab", nlohmann::json()).is_string() || !p.value("size", nlohmann::json()).is_number_integer()) {
                engine::Log::Error("EnemyContent: an entry of pools.json lacks a tag, prefab or size; it is skipped.");
                continue;
            }
            // A negative size is raised to zero: -3 becomes 0.
            pools.push_back({p["tag"].get<std::string>(), p["prefab"].get<std::string>(), std::max(0, p["size"].get<int>())});
        }
    } else {
        engine::Log::Error("EnemyContent: {0} has no \"pools\" list; the built-in pools are used.",
                           (dataDir / "pools.json").string());
        // Reached only when the list is absent or not an array; an empty array counts as a valid
        // list and gives no pools.
        pools.push_back({ObjectPooler::DamageText, CollectibleTemplates::DamageText, 24});
        pools.push_back({ObjectPooler::BloodHit, CollectibleTemplates::BloodHit, 16});
    }
    return pools;
}

void BuildHeaderBoxes(engine::Scene& scene, const nlohmann::json& styles, const BattleCanvas& canvas,
                      BattleLevelUI& header) {
    if (!canvas.header) return;
    UIBuilder b(scene, styles);
    GameObject* row = b.Node(canvas.header, "AreaBoxes", "Battle/AreaBoxes");
    const nlohmann::json& style = b.Style("Battle/AreaBoxes");
    int count = style.value("count", 5);
    float spacing = float(style.value("spacing", 10.0));
    // These sizes stand unless the style gives boxSize as an array of exactly two values.
    float w = 40.0f, h = 12.0f;
    if (auto size = style.find("boxSize"); size != style.end() && size->is_array() && size->size() == 2) {
        w = (*size)[0].get<float>();
        h = (*size)[1].get<float>();
    }
    // The width of the whole row, used to centre it. Five boxes of 40 with gaps of 10 make 240, so
    // the box centres fall at -100, -50, 0, 50 and 100.
    float total = count * w + (count - 1) * spacing;
    // The header may be one that an earlier Build filled; without this the old boxes would stay in
    // front of the new ones and shift the indices.
    header._areaBoxes.clear();
    for (int i = 0; i < count; ++i) {
        ui::Image* box = b.Image(&row->transform(), "Box" + std::to_string(i), "Battle/AreaBox");
        box->raycastTarget = false;
        UIBuilder::RectOf(&box->gameObject())
            ->Place({0.5f, 0.5f}, {w, h}, {-total * 0.5f + w * 0.5f + i * (w + spacing), 0.0f});
        header._areaBoxes.emplace_back(box);
    }
    header._empty = ui::SpriteAtlas::Shared().Find("ui_box_empty");
    header._complete = ui::SpriteAtlas::Shared().Find("ui_box_complete");
    header._inProcess = ui::SpriteAtlas::Shared().Find("ui_box_inprocess");
    header._areaTMP = canvas.areaName;
}

// Returns null without a canvas, and Build then leaves the store's bar pointer as it is.
CollectibleInventoryBar* BuildLootBar(engine::Scene& scene, const nlohmann::json& styles, const BattleCanvas& canvas) {
    if (!canvas.canvas) return nullptr;
    UIBuilder b(scene, styles);
    Transform* root = &canvas.canvas->gameObject().transform();
    GameObject* bar = b.Node(root, "LootBar", "Battle/LootBar");
    b.Image(&bar->transform(), "Background", "Battle/LootBarBackground")->raycastTarget = false;
    b.Image(&bar->transform(), "MoneyIcon", "Battle/LootMoneyIcon")->raycastTarget = false;
    ui::Text* money = b.Label(&bar->transform(), "Money", "Battle/LootMoney", "0", 24.0f);
    money->bold = true;
    money->alignment = ui::TextAnchor::MiddleLeft;
    b.Image(&bar->transform(), "KeysIcon", "Battle/LootKeysIcon")->raycastTarget = false;
    ui::Text* keys = b.Label(&bar->transform(), "Keys", "Battle/LootKeys", "0", 24.0f);
    keys->bold = true;
    keys->alignment = ui::TextAnchor::MiddleLeft;
    auto* component = bar->AddComponent<CollectibleInventoryBar>();
    component->_rootObject = bar;
    component->_moneyText = money;
    component->_keysText = keys;
    bar->SetActive(false);  // shown when a countdown starts
    return component;
}

}  // namespace

void EnemyContent::Build(engine::Scene& scene, Transform* gameRoot, const std::filesystem::path& dataDir,
                         const BattleCanvas& battleCanvas, Icons* icons) {
    // While the "enemy" profile is known, a repeated Build does not read rig.json again.
    if (!engine::RigProfile::Find("enemy")) engine::RigProfile::LoadAll((dataDir / "rig.json").string());
    CollectibleTemplates::Register();
    // Stays null when there is no current BattleAnimators; the enemy templates are registered all
    // the same, with a null controller.
    std::shared_ptr<const engine::AnimatorController> animator;
    if (BattleAnimators::Current) animator = BattleAnimators::Current->Get(WeaponLayerAnimation::Handgun);
    EnemyTemplates::Register((dataDir / "enemies.json").string(), animator);
    EndPanelTemplates::Register(dataDir, icons);

    // The parent for new objects: the "Battle" child if there is one, else the game root itself,
    // which may be null.
    Transform* battle = gameRoot;
    if (Transform* t = gameRoot ? gameRoot->Find("Battle") : nullptr) battle = t;

    auto* store = FindOrAdd<CollectibleInventory>(scene, battle, "CollectibleInventory");
    store->_prefabs = CollectibleTemplates::LoadPickups(dataDir);

    // Both the static slot and the scene must be without a pooler. One that exists keeps its
    // pools, and pools.json is not read.
    if (ObjectPooler::instance.IsEmpty() && scene.FindObjectsOfType<ObjectPooler>(true).empty()) {
        auto* pooler = scene.CreateGameObject("ObjectPooler", battle)->AddComponent<ObjectPooler>();
        pooler->pools = LoadPools(dataDir);
    }

    nlohmann::json styles = ReadJson(dataDir / "screens.json");
    if (!styles.is_object()) styles = nlohmann::json::object();
    auto* header = FindOrAdd<BattleLevelUI>(scene, battle, "BattleLevelUI");
    BuildHeaderBoxes(scene, styles, battleCanvas, *header);
    if (CollectibleInventoryBar* bar = BuildLootBar(scene, styles, battleCanvas)) store->_collectibleInventoryBar = bar;
}
