#pragma once
// The lobby's GEAR button: opens the gear-totals popup.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

class Inventory;
class UIFactory;

class TotalGearInformation : public engine::Component {
public:
    // Scene data.
    engine::Handle<engine::ui::Button> totalGearInformationButton;

    void Init(UIFactory* uiFactory, Inventory* inventory);
    void OnDestroy() override;

private:
    void OnClick();

    UIFactory* _uiFactory = nullptr;
    Inventory* _inventory = nullptr;
    engine::EventToken _clickToken;
};
