#pragma once
// The gear-totals popup: the equipped items' summed stats and attributes with the strongest weapon,
// as they were when it opened.
#include "UI/IPopup.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class Inventory;

class TotalGearInformationPanel : public engine::Component, public IPopup {
public:
    // Scene data.
    engine::Handle<engine::ui::Button> closeButton;
    engine::Handle<engine::ui::Text> _hpTMP, _spdTMP, _atkTMP, _defTMP, _vampTMP, _critTMP;

    void Show(const Inventory& inventory);

    engine::Event<>& OnClose() override { return _onClose; }
    void Activate() override {}
    void DestroyPopup() override;

private:
    void OnCloseClick();

    engine::Event<> _onClose;
    engine::EventToken _closeToken;
};
