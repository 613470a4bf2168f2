#pragma once
// The drop-chance upgrade as the chest sees it: the rarity thresholds of its current level.
// (Stands in until the upgrade itself is built; it keeps level 0.)
#include "Item/ItemProbabilitySettings.h"
#include "engine/core/Component.h"

class Bank;
class UIFactory;
class Training;

class ChestDropChance : public engine::Component {
public:
    void Init(Bank* bank, UIFactory* uiFactory, Training* training) { (void)bank, (void)uiFactory, (void)training; }
    const ItemProbabilitySettings& ProbabilitySettings() const { return _probabilitySettings; }

private:
    ItemProbabilitySettings _probabilitySettings{0};
};
