/*
 * Fills the two cards from the worn and new items and keeps the Equip and Break buttons in step
 * with whether anything is worn. Init must run before the first display, because it records where
 * Equip sits before DisplayItems can move it. ShowPopup and UpdateWeaponPopup both look up the
 * worn item by the new item's type and go through DisplayItems; only ShowPopup plays the scale-in.
 * The canvas's enabled flag is the sole record of being shown.
 */
#include "Lobby/Chest/CurrentGearUI.h"

#include "Lobby/Chest/GearUI.h"
#include "Lobby/Chest/GearUIObtained.h"
#include "Lobby/Inventory.h"
#include "ScriptableObject/Icons.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace {
// A widget's local position is its anchored position (the layout writes the transform).
glm::vec3 LocalPosition(engine::ui::Button& button) {
    // Reads and writes must go through the same property: x and y come from the anchored position
    // when there is a RectTransform, and z always from the transform.
    if (auto* rect = button.GetComponent<engine::ui::RectTransform>())
        return glm::vec3(rect->AnchoredPosition(), button.transform().LocalPosition().z);
    return button.transform().LocalPosition();
}
void SetLocalPosition(engine::ui::Button& button, const glm::vec3& position) {
    if (auto* rect = button.GetComponent<engine::ui::RectTransform>())
        rect->SetAnchoredPosition(glm::vec2(position));
    else
        button.transform().SetLocalPosition(position);
}
}  // namespace

GearUI* CurrentGearUI::Current() const { return _current.Get(); }
GearUIObtained* CurrentGearUI::Obtained() const { return _obtained.Get(); }
bool CurrentGearUI::IsShown() const {
    engine::ui::Canvas* canvas = _currentGear.Get();
    return canvas && canvas->Enabled();
}

void CurrentGearUI::Init() {
    if (engine::ui::Button* equip = equipButton.Get()) _originalEquipButtonPosition = LocalPosition(*equip);
    HidePopup();
}

// The scale is set to zero before the tween starts, so each showing grows from nothing even if the
// last one was hidden halfway through.
void CurrentGearUI::ShowPopup(const Inventory& inventory, const Item& obtainedItem, const Icons& icons) {
    if (engine::GameObject* switching = _switchingGear.Get(); switching && switching->ActiveSelf())
        switching->SetActive(false);
    Item worn = inventory.GetItem(obtainedItem.Type);
    DisplayItems(worn, obtainedItem, worn.Level > 0, icons);
    // The old tween is stopped first, or two of them would drive the same scale.
    _sequence.Kill();
    if (engine::GameObject* root = _rootAnimation.Get()) {
        root->transform().SetLocalScale(glm::vec3(0.0f));
        _sequence = engine::Tween::Scale(root->transform(), glm::vec3(1.0f), _durationAnimation)
                        .SetEase(engine::Ease::OutBack)
                        .SetLink(gameObject());
    }
}

// Refreshes the cards in place, without restarting the scale-in, when the worn item changes under
// an open popup.
void CurrentGearUI::UpdateWeaponPopup(const Inventory& inventory, const Item& obtainedItem, const Icons& icons) {
    Item worn = inventory.GetItem(obtainedItem.Type);
    DisplayItems(worn, obtainedItem, worn.Level > 0, icons);
}

void CurrentGearUI::DisplayItems(const Item& current, const Item& obtained, bool haveItem, const Icons& icons) {
    if (engine::GameObject* mark = _equipped.Get()) mark->SetActive(haveItem);
    engine::ui::Button* equip = equipButton.Get();
    engine::ui::Button* drop = dropButton.Get();
    // Level 0 or below means nothing is worn: there is no choice to make, so Break is hidden and
    // Equip moves to x = 0, keeping its y and z. Otherwise both buttons return to their two-button
    // layout.
    if (current.Level <= 0) {
        if (drop) drop->gameObject().SetActive(false);
        if (equip) {
            glm::vec3 p = LocalPosition(*equip);
            SetLocalPosition(*equip, glm::vec3(0.0f, p.y, p.z));
        }
    } else {
        if (drop) drop->gameObject().SetActive(true);
        if (equip) SetLocalPosition(*equip, _originalEquipButtonPosition);
    }
    if (GearUI* card = _current.Get()) card->Set(current, icons);
    if (GearUIObtained* card = _obtained.Get()) {
        card->Set(obtained, icons);
        card->CompareCharacteristics(current.Stats, obtained.Stats, icons, haveItem);
    }
    if (engine::ui::Canvas* canvas = _currentGear.Get()) canvas->SetEnabled(true);
}

// Killing the tween leaves the root at whatever scale it had reached; ShowPopup resets it.
void CurrentGearUI::HidePopup() {
    if (engine::ui::Canvas* canvas = _currentGear.Get()) canvas->SetEnabled(false);
    _sequence.Kill();
}

void CurrentGearUI::OnDestroy() { _sequence.Kill(); }
