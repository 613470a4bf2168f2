/*
 * Stores an item in a cell and redraws whichever of its level text, icon and rarity frame exist.
 */
#include "Lobby/InventoryCell.h"

#include "ScriptableObject/Icons.h"
#include "SharedData.h"
#include "engine/core/Log.h"

void InventoryCell::Set(const Item& newItem, Icons* icons) {
    item = newItem;
    if (item.Level <= 0) return;
    // Kept before the widget is looked up, so LevelText() is right even for a cell without a
    // canvas.
    _levelText = engine::Log::Format("{0}{1}", SharedData::LvTag, item.Level);
    if (engine::ui::Text* level = levelTMP.Get()) level->SetText(_levelText);
    engine::ui::Image* icon = itemIcon.Get();
    engine::ui::Image* frame = rarityIcon.Get();
    if (!icon && !frame) return;
    if (!icons) {
        engine::Log::Error("InventoryCell.Set: icons is null; the {0} cell keeps its pictures.", ToString(item.Type));
        return;
    }
    if (icon) icon->sprite = icons->GetItemSprite(item.Type, item.SkinId);
    if (frame) frame->sprite = icons->GetRaritySprite(item.Rarity);
}
