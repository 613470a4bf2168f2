#include "Lobby/InventoryCell.h"

#include "SharedData.h"
#include "engine/core/Log.h"

void InventoryCell::Set(const Item& newItem, Icons* icons) {
    item = newItem;
    if (item.Level <= 0) return;
    _showsItem = true;
    _levelText = engine::Log::Format("{0}{1}", SharedData::LvTag, item.Level);
    (void)icons;
}
