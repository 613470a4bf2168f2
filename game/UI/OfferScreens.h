#pragma once
// The offers' popups ("Popup/PayAdNo", "Popup/AdOrClosePanel") and their sprites, styled from
// data/screens.json.
#include <memory>

#include <nlohmann/json.hpp>

void RegisterOfferTemplates(std::shared_ptr<const nlohmann::json> styles);
