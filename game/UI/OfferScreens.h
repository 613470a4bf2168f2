#pragma once
// The offers' popups ("Popup/PayAdNo", "Popup/AdOrClosePanel"), their sprites and the lobby's
// out-of-keys button, styled from data/screens.json.
#include <memory>

#include <nlohmann/json.hpp>

void RegisterOfferTemplates(std::shared_ptr<const nlohmann::json> styles);

class AnimateRewardButton;
class LobbyController;
struct LobbyCanvas;

// The lobby's out-of-keys ad button, hidden, handed to the lobby's out-of-keys offer.
AnimateRewardButton* BuildOutOfKeysButton(const LobbyCanvas& lobby, LobbyController* lobbyController);
