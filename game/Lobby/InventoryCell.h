#pragma once
// One equipped-item cell of the lobby: the item and its icon, rarity frame and level text.
#include <string>

#include "Item/Item.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class Icons;

class InventoryCell : public engine::Component {
public:
    Item item;
    // The cell's widgets on the lobby canvas; a cell without them only keeps its item.
    engine::Handle<engine::ui::Image> itemIcon;
    engine::Handle<engine::ui::Image> rarityIcon;
    engine::Handle<engine::ui::Text> levelTMP;

    // The cell takes the item; a level-0 item leaves the cell's look as it was.
    void Set(const Item& newItem, Icons* icons);

    // The level text last shown ("" until an item with a level was set).
    const std::string& LevelText() const { return _levelText; }

private:
    std::string _levelText;
};
