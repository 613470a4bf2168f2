#pragma once
// Builds the one scene of the game: the dependency context, the ad wrapper, the loading object
// and the inactive game root with every manager under it.
#include <filesystem>
#include <string>

#include "Battle/PlayerBattleObjects.h"
#include "UI/Screens.h"
#include "engine/core/Scene.h"

class GameManager;
class SaveManager;
class FirstSceneLoader;
class Training;
class LobbyController;

struct GameSceneConfig {
    std::filesystem::path dataDir;
    std::filesystem::path saveDir;  // empty: the user's data folder
};

struct GameSceneRefs {
    engine::GameObject* loading = nullptr;
    engine::GameObject* game = nullptr;
    FirstSceneLoader* loader = nullptr;
    GameManager* gameManager = nullptr;
    SaveManager* saveManager = nullptr;
    Training* training = nullptr;
    LobbyController* lobbyController = nullptr;
    GameCanvases canvases;
    PlayerBattleRefs player;
};

GameSceneRefs BuildGameScene(engine::Scene& scene, const GameSceneConfig& config);

// Writes the save cache to the file, if the save store is up. Used when the game quits.
// False when the save could not be written (the reason is logged).
bool FlushSaveOnQuit();

// Clears the game's static state (instances, current mode, run-wide values, global events).
void ResetGameStatics();
