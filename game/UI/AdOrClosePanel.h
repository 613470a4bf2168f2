#pragma once
// The out-of-keys popup: a title, a description, an ad button with the keys it pays, no thanks.
#include <string>

#include "UI/IPopup.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class AdOrClosePanel : public engine::Component, public IPopup {
public:
    // Scene data.
    engine::Handle<engine::ui::Text> _titleTMP;
    engine::Handle<engine::ui::Text> _descriptionTMP;
    engine::Handle<engine::ui::Text> _adButtonTextTMP;
    engine::Handle<engine::ui::Button> adButton;
    engine::Handle<engine::ui::Button> noThanksButton;

    void SetText(const std::string& title, const std::string& description, const std::string& adText);
    void InteractableButtons(bool interactable);

    engine::Event<>& OnClose() override { return _onClose; }
    void Activate() override {}
    void DestroyPopup() override;

private:
    engine::Event<> _onClose;
};
