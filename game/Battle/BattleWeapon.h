#pragma once
// One weapon slot: binds a weapon to its widgets, forwards fire requests and runs the long press
// that forces a reload.
#include <glm/vec3.hpp>

#include "Battle/BattleWeaponUI.h"
#include "Battle/Weapons/Weapon.h"
#include "Item/AdditionalAttributes.h"
#include "Item/Item.h"
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Component.h"

class Icons;

class BattleWeapon : public engine::Component {
public:
    engine::Handle<BattleWeaponUI> _battleWeaponsUI;

    // weaponCreated tells whether a weapon is bound: not for an empty item or a missing weapon.
    void Create(const Item& itemWeapon, Weapon* weapon, const Icons* icons, float totalPower,
                const AdditionalAttributes& additionalAttributes, bool& weaponCreated);
    void Clear();
    void Shoot(const glm::vec3& targetPoint);
    void StopShoot();
    void SetActiveWeapon(bool value);

    Weapon* GetWeapon() const { return _weapon.Get(); }
    BattleWeaponUI* BattleWeaponsUI() const { return _battleWeaponsUI.Get(); }
    bool IsLongPressRunning() const { return !_disposableLongPressed.IsDisposed(); }

    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void OnPointerDown();
    void OnPointerUp();
    void LongPressTick();

    engine::Handle<Weapon> _weapon;
    double _longPressTime = 0.0;
    double _lastLongPressTick = -1.0;
    engine::CompositeDisposable _disposable;
    engine::Disposable _disposableLongPressed;
};
