#pragma once
// The developer menu's scene part: the "DEV" icon on the lobby canvas and the menu on a canvas of
// its own above the status bar, wired to the level manager and the lobby's battle button. Built
// only when data/settings.json says "cheatMenu": true; styles are the "CheatMenu/..." entries of
// data/screens.json.
#include <filesystem>

#include "UI/Screens.h"
#include "engine/core/Scene.h"

class BattleLevelManager;
class CheatMenu;

// The menu, or null when the settings leave it out.
CheatMenu* BuildCheatMenu(engine::Scene& scene, engine::Transform* gameRoot, const std::filesystem::path& dataDir,
                          const GameCanvases& canvases, BattleLevelManager* levelManager);
