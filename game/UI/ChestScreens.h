#pragma once
// The chest's screens and the gear popups, built from the layouts in data/screens.json.
// RegisterChestScreenTemplates registers "Canvas/LootBox", "Canvas/CurrentGear", "Canvas/Coins",
// "Popup/TotalGearInformation" and "Popup/EquippedGearInfoPanel" (after RegisterScreenTemplates,
// whose styles they read).
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

class CurrentGearUI;
class GearUI;
class ParticleAttractor;

inline constexpr int LootBoxCanvasSortingOrder = 8;
inline constexpr int CurrentGearCanvasSortingOrder = 9;
inline constexpr int CoinCanvasSortingOrder = 13;

struct LootBoxCanvas {
    engine::ui::Canvas* canvas = nullptr;
    engine::ui::Image* backdrop = nullptr;
    engine::GameObject* rawImage = nullptr;  // where the chest camera's picture is shown
};

struct CoinCanvas {
    engine::ui::Canvas* canvas = nullptr;
    ParticleAttractor* attractor = nullptr;
};

void RegisterChestScreenTemplates();

LootBoxCanvas BuildLootBoxCanvas(engine::Scene& scene, engine::Transform* parent);
// The compare popup, hidden; its CurrentGearUI has every widget set.
CurrentGearUI* BuildCurrentGearCanvas(engine::Scene& scene, engine::Transform* parent);
CoinCanvas BuildCoinCanvas(engine::Scene& scene, engine::Transform* parent);
