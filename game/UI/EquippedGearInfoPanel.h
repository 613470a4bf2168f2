#pragma once
// The card of one equipped item, shown while the player holds a finger on its inventory cell.
#include "Item/Item.h"
#include "UI/IPopup.h"
#include "engine/core/Component.h"

class GearUI;
class Icons;

class EquippedGearInfoPanel : public engine::Component, public IPopup {
public:
    // Scene data.
    engine::Handle<GearUI> _gearUI;
    engine::Handle<Icons> _icons;

    void Show(const Item& item);

    engine::Event<>& OnClose() override { return _onClose; }
    void Activate() override {}
    void DestroyPopup() override;

private:
    engine::Event<> _onClose;
};
