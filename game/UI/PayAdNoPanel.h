#pragma once
// The offer popup: a title, a red message, the price on the pay button, an ad button and a
// no-thanks button that appears only after a few seconds.
#include <string>

#include "UI/IPopup.h"
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Component.h"
#include "engine/core/Inspectable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class PayAdNoPanel : public engine::Component, public IPopup, public engine::Inspectable {
public:
    // Scene data.
    engine::Handle<engine::ui::Text> _titleTMP;
    engine::Handle<engine::ui::Text> _redMessageTMP;
    engine::Handle<engine::ui::Text> _priceTMP;
    float _timerCountdown = 0.0f;
    engine::Handle<engine::ui::Button> payButton;
    engine::Handle<engine::ui::Button> adButton;
    engine::Handle<engine::ui::Button> noThanksButton;

    void SetText(const std::string& title, const std::string& redMessage, const std::string& price);
    void InteractableButtons(bool interactable);

    engine::Event<>& OnClose() override { return _onClose; }
    void Activate() override;
    void DestroyPopup() override;

    bool NoThanksShown() const;
    void Describe(nlohmann::ordered_json& description) const override;
    void OnDestroy() override { _disposable.Dispose(); }

private:
    engine::Event<> _onClose;
    engine::CompositeDisposable _disposable;
};
