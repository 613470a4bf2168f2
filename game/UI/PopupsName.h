#pragma once
#include <string>

// The popups; the value is the index of the popup's template in the popup template list.
// 14 to 17 are unused places in that list.
enum class PopupsName {
    Victory = 0,
    GameOver = 1,
    BossHealthBar = 2,
    DropChance = 3,
    AreYouSure = 4,
    DailyQuest = 5,
    OfflineKeyGenerator = 6,
    ChestTraining = 7,
    ReleaseToShotTraining = 8,
    Settings = 9,
    DropChanceTraining = 10,
    PayAdNo = 11,
    TotalGearInformation = 12,
    AdOrClosePanel = 13,
    RateUs = 18,
    DropChanceFreeUpgradeTraining = 19,
    EquippedGearInfoPanel = 20,
};

inline constexpr int PopupTemplateCount = 21;

// The enumerator name; a value without a name gives its number.
std::string ToString(PopupsName name);
