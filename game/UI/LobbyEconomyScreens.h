#pragma once
// The lobby's daily quests, free keys and shop: their popup and row templates and the wiring of
// their managers to the lobby, status bar and shop canvases. Styles come from data/screens.json,
// the quest templates from data/quests.json and the shop entries from data/shop.json.
#include <filesystem>

#include "UI/Screens.h"
#include "engine/core/Scene.h"

class GameManager;

// Registers "Popup/DailyQuest", "Popup/DailyQuestRow" and "Popup/OfflineKeyGenerator".
void RegisterLobbyEconomyTemplates(const std::filesystem::path& dataDir);

// Registers the templates and hands the quest manager, the key generator and the shop their data
// and widgets.
void BuildLobbyEconomy(engine::Scene& scene, const std::filesystem::path& dataDir, const GameCanvases& canvases,
                       GameManager& gameManager);
