/*
 * Writes an item into the card's widgets, taking sprites, names and colours from the icon set. Set
 * overwrites every field on each call, so one card can be reused for item after item. Widgets that
 * are not assigned are skipped.
 */
#include "Lobby/Chest/GearUI.h"

#include <fmt/format.h>

#include "ScriptableObject/Icons.h"
#include "SharedData.h"

const std::array<std::string, 2> GearUI::AttributeNames{"CRIT", "VAMP"};
const std::array<std::string, 2> GearUI::AttributeDescriptions{"Deals double damage", "Damage % HP regen"};

namespace {
void Write(const GearUI::TextHandle& text, std::string value) {
    if (engine::ui::Text* t = text.Get()) t->SetText(std::move(value));
}
}  // namespace

void GearUI::Set(const Item& item, const Icons& icons) {
    if (engine::ui::Image* icon = _icon.Get()) {
        // The empty skin has no sprite; an image without one would draw a white square.
        icon->sprite = icons.GetItemSprite(item.Type, item.SkinId);
        if (!icon->sprite) icon->sprite = icons.transparentIcon;
    }
    if (engine::ui::Image* frame = _rarity.Get()) {
        frame->sprite = icons.GetRaritySprite(item.Rarity);
        // Frames with a border are nine-sliced, so their corners keep their shape when the frame
        // is stretched; those without one, or with no sprite, are drawn plain.
        frame->type = frame->sprite && frame->sprite->border != glm::vec4(0.0f) ? engine::ui::ImageType::Sliced
                                                                                : engine::ui::ImageType::Simple;
    }
    Write(_level, fmt::format("{0}{1}", SharedData::LvTag, item.Level));
    if (engine::ui::Text* name = _nameTMP.Get()) {
        name->SetText(icons.GetItemRarityAndName(item.Rarity, item.Type));
        name->color = icons.GetRarityColor(item.Rarity);
    }
    Write(_hpTMP, std::to_string(item.Stats.Health));
    Write(_atkTMP, std::to_string(item.Stats.Attack));
    Write(_defTMP, std::to_string(item.Stats.Defense));
    Write(_spdTMP, std::to_string(item.Stats.Speed));
    SetAttributes(item.AdditionalAttributes);
}

// Rows are packed from the top rather than tied to an attribute. With a critical chance of 0 and
// life steal of 5, VAMP lands in row 0 and row 1 stays blank. All rows are cleared first, since
// the previous item may have filled more of them.
void GearUI::SetAttributes(const AdditionalAttributes& attributes) {
    for (size_t i = 0; i < 2; ++i) {
        Write(_additionalAttribute[i], {});
        Write(_additionalAttributeValue[i], {});
        Write(_additionalAttributeDescription[i], {});
    }
    const float values[2] = {attributes.CritChance, attributes.Vampirism};
    size_t row = 0;
    for (size_t index = 0; index < 2 && row < 2; ++index) {
        // Written as a negated test so that a NaN is skipped along with zero and negative values.
        if (!(values[index] > 0.0f)) continue;
        Write(_additionalAttribute[row], AttributeNames[index]);
        // The value is passed in as a critical chance whichever attribute it is, so both rows
        // share the text format of CritString.
        Write(_additionalAttributeValue[row], AdditionalAttributes(values[index], 0.0f).CritString());
        Write(_additionalAttributeDescription[row], AttributeDescriptions[index]);
        ++row;
    }
}
