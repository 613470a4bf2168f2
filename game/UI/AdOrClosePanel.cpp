/*
 * Fills the popup's texts, locks or unlocks its two buttons together and closes it; a widget that
 * is not set is skipped.
 */
#include "UI/AdOrClosePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

void AdOrClosePanel::SetText(const std::string& title, const std::string& description, const std::string& adText) {
    if (auto* t = _titleTMP.Get()) t->SetText(title);
    if (auto* t = _descriptionTMP.Get()) t->SetText(description);
    if (auto* t = _adButtonTextTMP.Get()) t->SetText(adText);
}

void AdOrClosePanel::InteractableButtons(bool interactable) {
    for (auto* b : {adButton.Get(), noThanksButton.Get()})
        if (b) b->SetInteractable(interactable);
}

void AdOrClosePanel::DestroyPopup() {
    if (IsDestroyed()) return;  // a second close in the same frame
    // Listeners are told before the object is handed to Destroy, so they still find the panel in
    // place.
    if (_onClose.ListenerCount() > 0) _onClose.Invoke();
    GetScene().Destroy(&gameObject());
}
