#pragma once
// The battle header: the area name label (the sub-area boxes come later).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CollectibleInventory;
namespace engine::ui {
class Text;
}

class BattleLevelUI : public engine::Component {
public:
    engine::Handle<engine::ui::Text> _areaTMP;

    // "AREA {0}-{1}", both counted from 1.
    static std::string AreaName(int currentWorld, int currentAreaIndex);

    void UpdateAreaBoxes(int currentSubAreaIndex, int maxSubAreaIndex, bool isBoss);
    void UpdateAreaName(int currentWorld, int currentAreaIndex, bool isBoss, bool isTrainingComplete,
                        CollectibleInventory* collectibleInventory);
    void UpdateUI(int currentWorld, int currentAreaIndex, int currentSubAreaIndex, int maxSubAreaIndex,
                  CollectibleInventory* collectibleInventory, bool isBoss, bool isTrainingComplete);
};
