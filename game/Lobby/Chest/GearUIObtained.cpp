/*
 * Compares the new item's stats with the worn item's and shows the outcome as arrows and a signed
 * power number. It touches only the comparison widgets; the card's own fields come from the
 * inherited Set.
 */
#include "Lobby/Chest/GearUIObtained.h"

#include <fmt/format.h>

#include "ScriptableObject/Icons.h"
#include "engine/core/GameObject.h"
#include "engine/core/Numeric.h"

namespace {
// Equal stats get the transparent sprite, not a null one, which would draw as a white square.
void SetArrow(const engine::Handle<engine::ui::Image>& arrow, int current, int obtained, const Icons& icons) {
    engine::ui::Image* image = arrow.Get();
    if (!image) return;
    image->sprite = current < obtained ? icons.arrowUp : current > obtained ? icons.arrowDown : icons.transparentIcon;
}
}  // namespace

void GearUIObtained::CompareCharacteristics(const ItemStats& current, const ItemStats& obtained, const Icons& icons,
                                            bool haveItem) {
    engine::GameObject* power = _powerObject.Get();
    // With nothing worn there is nothing to compare, so arrows and power left over from an earlier
    // item must be cleared.
    if (!haveItem) {
        for (auto* arrow : {&_hpArrow, &_atkArrow, &_defArrow, &_spdArrow})
            if (engine::ui::Image* image = arrow->Get()) image->sprite = icons.transparentIcon;
        if (power) power->SetActive(false);
        return;
    }
    SetArrow(_hpArrow, current.Health, obtained.Health, icons);
    SetArrow(_atkArrow, current.Attack, obtained.Attack, icons);
    SetArrow(_defArrow, current.Defense, obtained.Defense, icons);
    SetArrow(_spdArrow, current.Speed, obtained.Speed, icons);

    const float difference = obtained.TotalCombatPower - current.TotalCombatPower;
    // Differences under one whole point count as none: 100.6 against 100.0 gives 0 and hides the
    // power object, while 98.5 against 100.0 gives -1.
    const int n = engine::SaturateToInt(difference);  // toward zero
    if (power) power->SetActive(n != 0);
    if (n == 0) return;
    if (engine::ui::Text* text = _powerTMP.Get()) {
        // Only a gain needs its sign added; a negative number already formats with a minus.
        text->SetText(n > 0 ? fmt::format("+{0}", n) : fmt::format("{0}", n));
        text->color = n > 0 ? icons.greenColor : icons.redColor;
    }
}
