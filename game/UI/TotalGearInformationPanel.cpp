/*
 * Fills a popup with the inventory's total stats and attributes when Show is called, and closes it
 * on the button. The click reaches OnCloseClick, which calls DestroyPopup; that detaches the
 * button, raises _onClose and then destroys the object.
 */
#include "UI/TotalGearInformationPanel.h"

#include <string>

#include "Audio/AudioManager.h"
#include "Lobby/Inventory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {
void Write(const engine::Handle<engine::ui::Text>& text, std::string value) {
    if (engine::ui::Text* t = text.Get()) t->SetText(std::move(value));
}
}  // namespace

void TotalGearInformationPanel::Show(const Inventory& inventory) {
    const ItemStats& stats = inventory.TotalStatsWithStrongWeapon();
    Write(_hpTMP, std::to_string(stats.Health));
    Write(_spdTMP, std::to_string(stats.Speed));
    Write(_atkTMP, std::to_string(stats.Attack));
    Write(_defTMP, std::to_string(stats.Defense));
    const AdditionalAttributes& attributes = inventory.TotalAttributesWithStrongWeapon();
    Write(_vampTMP, attributes.VampirismString());
    Write(_critTMP, attributes.CritString());
    // The token keeps a repeated Show from subscribing again; one click would otherwise run
    // OnCloseClick twice.
    if (engine::ui::Button* close = closeButton.Get(); close && !_closeToken)
        _closeToken = close->onClick.AddListener(this, &TotalGearInformationPanel::OnCloseClick);
}

void TotalGearInformationPanel::OnCloseClick() {
    DestroyPopup();
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(Sound::ButtonClick, false);
}

void TotalGearInformationPanel::DestroyPopup() {
    if (IsDestroyed()) return;
    if (engine::ui::Button* close = closeButton.Get()) close->onClick.RemoveListener(_closeToken);
    _closeToken = {};
    // Listeners hear of the close before Destroy, while the panel and its event still exist.
    _onClose.Invoke();
    GetScene().Destroy(&gameObject());
}
