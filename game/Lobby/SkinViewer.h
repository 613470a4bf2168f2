#pragma once
// The lobby's character preview: wears the equipped clothing and holds the strongest weapon.
#include "Item/Item.h"
#include "engine/core/Component.h"

class Icons;

class SkinViewer : public engine::Component {
public:
    void UpdateSkin(const Item& item, Icons* icons) { (void)icons, _lastSkin = item; }
    void UpdateWeapon(const Item& weapon) { _weapon = weapon; }
    const Item& Weapon() const { return _weapon; }

private:
    Item _lastSkin;
    Item _weapon;
};
