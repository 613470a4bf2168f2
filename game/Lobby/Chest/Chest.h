#pragma once
// The lobby's chest: its level (raised by every boss victory, saved as "chestLevel"), the roll of
// a new item and the breaking of items into money.
#include "Item/Item.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class Bank;
class ChestDropChance;
class Icons;
class Inventory;
class ParticleAttractor;
class Training;
class UIFactory;

class Chest : public engine::Component {
public:
    // Scene data.
    engine::Handle<ParticleAttractor> _moneyAttractor;
    engine::Handle<engine::ui::Text> _chestLevel;
    engine::Handle<ChestDropChance> _chestDropChance;

    void Init(Bank* bank, UIFactory* uiFactory, Training* training);
    Item GenerateRandom(const Icons& icons, const Inventory& inventory) const;
    // Turns the item into money that flies from the given card; an item worth nothing does nothing.
    void BreakItem(const Item& item, engine::ui::RectTransform* rectTransform);

    int Level() const { return _level; }
    ChestDropChance* DropChance() const;

    void OnDestroy() override;

private:
    void OnIncrementBoss();
    void ShowLevel();

    int _level = 1;
    Bank* _bank = nullptr;
    bool _subscribed = false;
};
