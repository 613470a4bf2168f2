/*
 * Turns a popup's enumerator into text spelled just as in the enum.
 */
#include "UI/PopupsName.h"

std::string ToString(PopupsName name) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a popup that was added to the enum but not here.
    switch (name) {
        case PopupsName::Victory: return "Victory";
        case PopupsName::GameOver: return "GameOver";
        case PopupsName::BossHealthBar: return "BossHealthBar";
        case PopupsName::DropChance: return "DropChance";
        case PopupsName::AreYouSure: return "AreYouSure";
        case PopupsName::DailyQuest: return "DailyQuest";
        case PopupsName::OfflineKeyGenerator: return "OfflineKeyGenerator";
        case PopupsName::ChestTraining: return "ChestTraining";
        case PopupsName::ReleaseToShotTraining: return "ReleaseToShotTraining";
        case PopupsName::Settings: return "Settings";
        case PopupsName::DropChanceTraining: return "DropChanceTraining";
        case PopupsName::PayAdNo: return "PayAdNo";
        case PopupsName::TotalGearInformation: return "TotalGearInformation";
        case PopupsName::AdOrClosePanel: return "AdOrClosePanel";
        case PopupsName::RateUs: return "RateUs";
        case PopupsName::DropChanceFreeUpgradeTraining: return "DropChanceFreeUpgradeTraining";
        case PopupsName::EquippedGearInfoPanel: return "EquippedGearInfoPanel";
    }
    // Reached by a value cast from an integer that has no enumerator, such as the unused places 14
    // to 17: PopupsName(15) gives "15".
    return std::to_string(int(name));
}
