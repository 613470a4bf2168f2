#pragma once
// The rate prompt's popup: two answers, "not much" and "LOVE IT!".
#include "UI/IPopup.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

class RateUsPanel : public engine::Component, public IPopup {
public:
    // Scene data.
    engine::Handle<engine::ui::Button> notMuchButton;
    engine::Handle<engine::ui::Button> loveItButton;

    engine::Event<>& OnClose() override { return _onClose; }
    void Activate() override {}
    void DestroyPopup() override;

private:
    engine::Event<> _onClose;
};
