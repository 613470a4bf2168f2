#pragma once
// The lobby's periphery: the rate prompt's popup template and its store page, and the road that
// glides behind the character. Styles come from data/screens.json, the store page from
// data/settings.json and the road from data/road.json.
#include <filesystem>

#include "UI/Screens.h"
#include "engine/core/Scene.h"

class GameManager;

// Registers "Popup/RateUs".
void RegisterPeripheryTemplates(const std::filesystem::path& dataDir);

// Registers the templates, hands the rate prompt its store page and builds the lobby road.
void BuildPeriphery(engine::Scene& scene, engine::Transform* root, const std::filesystem::path& dataDir,
                    const GameCanvases& canvases, GameManager& gameManager);
