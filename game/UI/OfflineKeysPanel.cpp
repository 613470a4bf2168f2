/*
 * Fills the free-keys popup with its numbers and closes it. SetWidgets has to come first, because
 * the other methods pass over an empty handle without reporting it.
 */
#include "UI/OfflineKeysPanel.h"

#include <string>

#include "engine/core/Scene.h"

void OfflineKeysPanel::SetWidgets(const Widgets& w) {
    _availableKeysTMP = w.availableKeysTMP;
    _claimedKeysTMP = w.claimedKeysTMP;
    _canClaimGroup = w.canClaimGroup;
    _cannotClaimGroup = w.cannotClaimGroup;
    claimButton = w.claimButton;
    advertisingButton = w.advertisingButton;
    closeButton = w.closeButton;
}

void OfflineKeysPanel::Show(int availableKeys, int claimedKeys, int maxKeys) {
    // The two conditions are opposites, so one group shows at a time: 3 waiting keys show the
    // claim group, 0 or a negative count the other.
    if (auto* g = _canClaimGroup.Get()) g->SetActive(availableKeys > 0);
    if (auto* g = _cannotClaimGroup.Get()) g->SetActive(availableKeys <= 0);
    if (auto* t = _availableKeysTMP.Get()) t->SetText(std::to_string(availableKeys));
    if (auto* t = _claimedKeysTMP.Get()) t->SetText(std::to_string(claimedKeys) + " / " + std::to_string(maxKeys));
}

void OfflineKeysPanel::InteractableButtons(bool value) {
    for (auto* b : {claimButton.Get(), advertisingButton.Get(), closeButton.Get()})
        if (b) b->SetInteractable(value);
}

void OfflineKeysPanel::DestroyPopup() {
    if (IsDestroyed()) return;  // a second close in the same frame
    // Listeners run before the object is given to Destroy, so they can still reach the panel.
    if (_onClose.ListenerCount() > 0) _onClose.Invoke();
    GetScene().Destroy(&gameObject());
}
