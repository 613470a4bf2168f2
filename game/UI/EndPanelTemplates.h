#pragma once
// The end panel templates "Popup/Victory" and "Popup/GameOver" and their reward icon
// "UI/CollectibleReward", laid out by data/screens.json.
#include <filesystem>

class Icons;

class EndPanelTemplates {
public:
    static constexpr const char* Victory = "Popup/Victory";
    static constexpr const char* GameOver = "Popup/GameOver";
    static constexpr const char* RewardIcon = "UI/CollectibleReward";

    static void Register(const std::filesystem::path& dataDir, Icons* icons);
};
