/*
 * Declares a popup component that keeps its widgets in handles. A builder passes raw pointers in
 * one bundle through SetWidgets, and Show then sets the numbers and picks the visible group. The
 * panel attaches no click handlers itself: the button getters let its opener do that, and OnClose
 * tells listeners when DestroyPopup runs.
 */
#pragma once
// The free-keys popup: the waiting count with its claim and doubled-claim buttons, or the
// cannot-claim note, and the keys claimed today. Filled once, when it is created.
#include "UI/IPopup.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class OfflineKeysPanel : public engine::Component, public IPopup {
public:
    // Carries the pointers just for the SetWidgets call; a member left null makes an empty handle,
    // which the panel's methods skip.
    struct Widgets {
        engine::ui::Text* availableKeysTMP = nullptr;
        engine::ui::Text* claimedKeysTMP = nullptr;
        engine::GameObject* canClaimGroup = nullptr;
        engine::GameObject* cannotClaimGroup = nullptr;
        engine::ui::Button* claimButton = nullptr;
        engine::ui::Button* advertisingButton = nullptr;
        engine::ui::Button* closeButton = nullptr;
    };
    void SetWidgets(const Widgets& widgets);

    void Show(int availableKeys, int claimedKeys, int maxKeys);
    void InteractableButtons(bool value);

    // Like the two getters below, this can return null, so check the result before adding a
    // listener.
    engine::ui::Button* ClaimButton() const { return claimButton.Get(); }
    engine::ui::Button* AdvertisingButton() const { return advertisingButton.Get(); }
    engine::ui::Button* CloseButton() const { return closeButton.Get(); }

    engine::Event<>& OnClose() override { return _onClose; }
    void Activate() override {}
    void DestroyPopup() override;

private:
    engine::Handle<engine::ui::Text> _availableKeysTMP, _claimedKeysTMP;
    engine::Handle<engine::GameObject> _canClaimGroup, _cannotClaimGroup;
    engine::Handle<engine::ui::Button> claimButton, advertisingButton, closeButton;
    engine::Event<> _onClose;
};
