#include "Battle/BattleLevelUI.h"

#include <fmt/format.h>

#include "Battle/CollectibleInventory.h"
#include "engine/ui/Text.h"

std::string BattleLevelUI::AreaName(int currentWorld, int currentAreaIndex) {
    return fmt::format("AREA {0}-{1}", int64_t(currentWorld) + 1, int64_t(currentAreaIndex) + 1);
}

void BattleLevelUI::UpdateAreaBoxes(int, int, bool) {}

void BattleLevelUI::UpdateAreaName(int currentWorld, int currentAreaIndex, bool isBoss, bool isTrainingComplete,
                                   CollectibleInventory* collectibleInventory) {
    std::string name, label;
    if (!isTrainingComplete) {
        name = "TUTORIAL";
        label = isBoss ? "" : "TUTORIAL";
    } else if (isBoss) {
        name = "BOSS DUNGEON";
    } else {
        name = label = AreaName(currentWorld, currentAreaIndex);
    }
    if (engine::ui::Text* text = _areaTMP.Get()) text->SetText(label);
    if (collectibleInventory) collectibleInventory->SetCurrentAreaName(name);
}

void BattleLevelUI::UpdateUI(int currentWorld, int currentAreaIndex, int currentSubAreaIndex, int maxSubAreaIndex,
                             CollectibleInventory* collectibleInventory, bool isBoss, bool isTrainingComplete) {
    UpdateAreaBoxes(currentSubAreaIndex, maxSubAreaIndex, isBoss);
    UpdateAreaName(currentWorld, currentAreaIndex, isBoss, isTrainingComplete, collectibleInventory);
}
