#pragma once
// One equipped-item cell of the lobby: the item and its icon, rarity frame and level text.
#include <string>

#include "Item/Item.h"
#include "engine/core/Component.h"

class Icons;

class InventoryCell : public engine::Component {
public:
    Item item;

    // The cell takes the item; a level-0 item leaves the cell's look as it was.
    void Set(const Item& newItem, Icons* icons);

    // What the cell shows (the widgets read these).
    const std::string& LevelText() const { return _levelText; }
    bool ShowsItem() const { return _showsItem; }

private:
    std::string _levelText;
    bool _showsItem = false;
};
