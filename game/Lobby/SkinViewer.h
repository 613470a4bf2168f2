#pragma once
// The lobby's character preview: wears the equipped clothing and holds the strongest weapon.
#include <memory>

#include "Item/Item.h"
#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"

class Icons;
class SkinViewerAnimator;
class WeaponPrefabs;

class SkinViewer : public engine::Component {
public:
    // Scene data: the five body parts clothing changes (none for Vest).
    engine::Handle<engine::MeshRenderer> _head, _torso, _legs, _gloves, _boots;
    engine::Handle<SkinViewerAnimator> _animation;
    std::shared_ptr<const WeaponPrefabs> _weaponPrefabs;
    engine::Handle<engine::GameObject> _rootWeaponSlot;

    void UpdateSkin(const Item& item, Icons* icons);
    void UpdateWeapon(const Item& item);

    // The weapon last handed over, and the model shown now (or none).
    const Item& Weapon() const { return _lastWeapon; }
    engine::GameObject* WeaponModel() const;

private:
    engine::Handle<engine::GameObject> _weapon;
    ItemType _previousWeaponType = ItemType::Pistol;
    int _previousId = -1;
    Item _lastWeapon;
};
