/*
 * Redraws the battle header from the indices and flags passed to each call and keeps no progress
 * of its own. UpdateUI refreshes the boxes first and the name second, but neither half relies on
 * the other. An unset widget handle or a null inventory just skips that part of the update.
 */
#include "Battle/BattleLevelUI.h"

#include "Battle/CollectibleInventory.h"
#include "engine/core/GameObject.h"

#include <fmt/format.h>

std::string BattleLevelUI::AreaName(int currentWorld, int currentAreaIndex) {
    return fmt::format("AREA {0}-{1}", currentWorld + 1, currentAreaIndex + 1);
}

void BattleLevelUI::UpdateAreaBoxes(int currentSubAreaIndex, int maxSubAreaIndex, bool isBoss) {
    for (int i = 0; i < int(_areaBoxes.size()); ++i) {
        engine::ui::Image* box = _areaBoxes[size_t(i)].Get();
        if (!box) continue;
        // The bound is exclusive: with maxSubAreaIndex 3, boxes 0 to 2 show and later ones are
        // switched off.
        bool shown = i < maxSubAreaIndex && !isBoss;
        box->gameObject().SetActive(shown);
        if (shown) UpdateAreaBoxSprite(i, currentSubAreaIndex);
    }
}

void BattleLevelUI::UpdateAreaBoxSprite(int index, int currentSubAreaIndex) {
    engine::ui::Image* box = _areaBoxes[size_t(index)].Get();
    if (!box) return;
    // With currentSubAreaIndex 2, boxes 0 and 1 are complete, box 2 is in process and box 3 is
    // empty.
    box->sprite = index < currentSubAreaIndex ? _complete : index == currentSubAreaIndex ? _inProcess : _empty;
}

void BattleLevelUI::UpdateAreaName(int currentWorld, int currentAreaIndex, bool isBoss, bool isTrainingComplete,
                                   CollectibleInventory* collectibleInventory) {
    std::string name, label;
    // Training is tested before the boss flag, so a boss met during training is still named
    // TUTORIAL in the inventory while the label stays blank.
    if (!isTrainingComplete) {
        name = "TUTORIAL";
        label = isBoss ? "" : "TUTORIAL";
    } else if (isBoss) {
        name = "BOSS DUNGEON";
    } else {
        name = label = AreaName(currentWorld, currentAreaIndex);
    }
    if (auto* text = _areaTMP.Get()) text->SetText(label);
    if (collectibleInventory) collectibleInventory->SetCurrentAreaName(name);
}

void BattleLevelUI::UpdateUI(int currentWorld, int currentAreaIndex, int currentSubAreaIndex, int maxSubAreaIndex,
                             CollectibleInventory* collectibleInventory, bool isBoss, bool isTrainingComplete) {
    UpdateAreaBoxes(currentSubAreaIndex, maxSubAreaIndex, isBoss);
    UpdateAreaName(currentWorld, currentAreaIndex, isBoss, isTrainingComplete, collectibleInventory);
}
