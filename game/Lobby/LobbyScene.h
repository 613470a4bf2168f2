#pragma once
// Builds the lobby's chest (the chest, its opener, the loot box with its camera and effects, the
// compare popup and the coins), the gear-information parts, and wires them into the lobby
// controller. Called once by the scene builder, after the canvases.
#include <array>
#include <filesystem>

#include "Item/ItemType.h"
#include "engine/core/Scene.h"

class AudioManager;
class Icons;
class Inventory;
class InventoryCell;
class LobbyController;
struct GameCanvases;

struct LobbySceneParts {
    Icons* icons = nullptr;
    Inventory* inventory = nullptr;
    LobbyController* lobbyController = nullptr;
    AudioManager* audioManager = nullptr;
    const GameCanvases* canvases = nullptr;
    std::array<InventoryCell*, ItemTypeCount> cells{};
    std::filesystem::path dataDir;
};

void BuildLobbyScene(engine::Scene& scene, engine::Transform* root, const LobbySceneParts& parts);
