#pragma once
// The game's canvases and the popup templates of this shell, built by template builders from the
// layouts in data/screens.json. RegisterScreenTemplates registers:
//   "Canvas/Lobby", "Canvas/Battle", "Canvas/StatusBar", "Canvas/Shop", "Canvas/Popups",
//   "Popup/Settings", "Popup/AreYouSure", "Popup/Placeholder".
// The Build functions instantiate a canvas under the parent and hand back its widgets.
#include <array>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "Item/ItemType.h"
#include "ScriptableObject/Prefabs.h"
#include "UI/PopupsName.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class StatusBar;
class RedNotify;

// The widgets of one equipped-item cell: the rarity frame, the item's icon on it and the level.
struct InventoryCellWidgets {
    engine::ui::Image* rarityIcon = nullptr;
    engine::ui::Image* itemIcon = nullptr;
    engine::ui::Text* levelTMP = nullptr;
};

struct LobbyCanvas {
    engine::ui::Canvas* canvas = nullptr;
    engine::ui::Button* battleButton = nullptr;
    engine::ui::Button* chestButton = nullptr;
    engine::ui::Text* chestCostText = nullptr;
    engine::ui::Text* chestLevel = nullptr;  // "LEVEL 1" over the chest button
    engine::ui::Button* settingsButton = nullptr;
    engine::ui::Button* dailyQuestButton = nullptr;
    engine::ui::Button* offlineKeysButton = nullptr;
    engine::ui::Button* shopButton = nullptr;
    engine::ui::Button* dropChanceButton = nullptr;
    engine::ui::Button* gearInfoButton = nullptr;
    RedNotify* dailyQuestBadge = nullptr;
    RedNotify* offlineKeysBadge = nullptr;
    RedNotify* shopBadge = nullptr;
    RedNotify* dropChanceBadge = nullptr;
    // One cell per item type, indexed by ItemType: the clothing column left of the character, the
    // weapon column right of it.
    std::array<InventoryCellWidgets, ItemTypeCount> inventoryCells{};
    // Empty places the later screens fill: the character preview and the lobby road.
    engine::Transform* characterPreview = nullptr;
    // The stats line under the character: health, attack, defence, speed and power.
    std::array<engine::ui::Text*, 5> stats{};
};

struct BattleCanvas {
    engine::ui::Canvas* canvas = nullptr;
    engine::Transform* header = nullptr;
    engine::ui::Text* areaName = nullptr;
    engine::ui::Text* timer = nullptr;
    engine::Transform* controls = nullptr;     // the joystick's area
    engine::Transform* weaponSlots = nullptr;  // the weapon-slot panel's place
};

struct StatusBarCanvas {
    engine::ui::Canvas* canvas = nullptr;
    StatusBar* statusBar = nullptr;
};

struct ShopCanvas {
    engine::ui::Canvas* canvas = nullptr;
    engine::Transform* content = nullptr;
    engine::ui::Button* closeButton = nullptr;
};

struct GameCanvases {
    LobbyCanvas lobby;
    BattleCanvas battle;
    ShopCanvas shop;
    StatusBarCanvas statusBar;
    engine::ui::Canvas* popups = nullptr;  // the popup factory's parent
};

// Sorting orders of the root canvases: popups lie above the mode canvases and below the shop and
// the status bar when those override their sorting (11 and 12).
inline constexpr int PopupCanvasSortingOrder = 10;

// Reads data/screens.json and data/settings.json and registers the templates (again on a second
// call, with the new data).
void RegisterScreenTemplates(const std::filesystem::path& dataDir);

LobbyCanvas BuildLobbyCanvas(engine::Scene& scene, engine::Transform* parent);
BattleCanvas BuildBattleCanvas(engine::Scene& scene, engine::Transform* parent);
StatusBarCanvas BuildStatusBarCanvas(engine::Scene& scene, engine::Transform* parent);
ShopCanvas BuildShopCanvas(engine::Scene& scene, engine::Transform* parent);
engine::ui::Canvas* BuildPopupCanvas(engine::Scene& scene, engine::Transform* parent);
// All five, in drawing order of equal sorting: lobby, battle, shop, status bar, popups.
GameCanvases BuildGameCanvases(engine::Scene& scene, engine::Transform* parent);

// The styles of data/screens.json as last registered, for builders in other files.
std::shared_ptr<const nlohmann::json> ScreenStyles();

// The popup template list of data/popups.json.
std::shared_ptr<Prefabs> LoadPopupPrefabs(const std::filesystem::path& dataDir);
