#pragma once
// The battle header: one box per sub-area of the area (done, in play, ahead) and the area's name.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

class CollectibleInventory;

class BattleLevelUI : public engine::Component {
public:
    std::vector<engine::Handle<engine::ui::Image>> _areaBoxes;
    engine::ui::SpriteRef _empty, _complete, _inProcess;
    engine::Handle<engine::ui::Text> _areaTMP;

    // "AREA {0}-{1}" with both indices counted from 1.
    static std::string AreaName(int currentWorld, int currentAreaIndex);

    void UpdateAreaBoxes(int currentSubAreaIndex, int maxSubAreaIndex, bool isBoss);
    void UpdateAreaName(int currentWorld, int currentAreaIndex, bool isBoss, bool isTrainingComplete,
                        CollectibleInventory* collectibleInventory);
    void UpdateUI(int currentWorld, int currentAreaIndex, int currentSubAreaIndex, int maxSubAreaIndex,
                  CollectibleInventory* collectibleInventory, bool isBoss, bool isTrainingComplete);

private:
    void UpdateAreaBoxSprite(int index, int currentSubAreaIndex);
};
