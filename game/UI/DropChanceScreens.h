#pragma once
// The templates of the drop-chance panel, the three lobby tutorial popups and the pointing hand,
// laid out by data/screens.json:
//   "Popup/DropChance", "Popup/ChestTraining", "Popup/DropChanceTraining",
//   "Popup/DropChanceFreeUpgradeTraining", "UI/Hand".
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"

class ChestDropChance;
class HandAnimated;
class LobbyController;
struct LobbyCanvas;

void RegisterDropChanceTemplates(std::shared_ptr<const nlohmann::json> styles);

// The drop-chance model on the lobby's CHANCE button, with its badge and a hidden hand, handed to
// the lobby's chest, which initialises it and rolls with its thresholds.
ChestDropChance* BuildDropChanceButton(engine::Scene& scene, const LobbyCanvas& lobby, LobbyController* lobbyController);
