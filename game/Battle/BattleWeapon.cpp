/*
 * Ties one weapon to one set of widgets for as long as the slot holds it. Create drops the old
 * listeners, initialises the weapon, subscribes the widgets to it and leaves it inactive until
 * SetActiveWeapon(true). Pressing the slot button starts a per-frame tick that forces a reload
 * once the press has lasted long enough, and releasing it earlier cancels that. Weapon listeners
 * and the long-press tick are held separately, because the tick starts and stops many times during
 * one binding.
 */
#include "Battle/BattleWeapon.h"

#include <algorithm>

#include "Battle/BattleLevelManager.h"
#include "Battle/Player/PlayerController.h"
#include "SharedData.h"
#include "Vibration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Observable.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {
// Removes an event listener when disposed, if the event's owner is still there.
template <class Owner, class E>
engine::Disposable Listen(Owner* owner, E Owner::*event, std::function<void()> fn) {
    engine::EventToken token = (owner->*event).AddListener(std::move(fn));
    engine::Handle<Owner> h(owner);
    return engine::Disposable::Create([h, event, token] {
        if (Owner* o = h.Get()) (o->*event).RemoveListener(token);
    });
}
}  // namespace

void BattleWeapon::Create(const Item& itemWeapon, Weapon* weapon, const Icons* icons, float totalPower,
                          const AdditionalAttributes& additionalAttributes, bool& weaponCreated) {
    // Set first, so the early return for an empty slot already reports that nothing was bound.
    weaponCreated = false;
    BattleWeaponUI* ui = _battleWeaponsUI.Get();
    if (itemWeapon.SkinId <= 0 || !weapon) {
        // An empty slot must not keep driving a weapon left over from an earlier character.
        Unsubscribe();
        // Only the handle is let go here; unlike Clear, this does not destroy the weapon object.
        _weapon.Reset();
        if (ui) ui->HideCell(icons);
        return;
    }
    // Has to come before the new weapon is bound, or the old one's ammo and reload events would go
    // on changing the same widgets.
    Unsubscribe();
    _weapon = weapon;
    PlayerController* player = PlayerController::Instance.Get();
    // Initialisation comes before Subscribe and ShowFullCell because both read the weapon's ammo
    // at once. Without a player the weapon gets a null health collider.
    weapon->InitForPlayer(BattleLevelManager::BulletsParent(), player ? player->HealthCollider() : nullptr,
                          itemWeapon.Rarity, totalPower, additionalAttributes, itemWeapon.Type);
    Subscribe();
    if (ui) ui->ShowFullCell(itemWeapon, *weapon, icons);
    SetActiveWeapon(false);
    weaponCreated = true;
}

void BattleWeapon::Subscribe() {
    Weapon* weapon = _weapon.Get();
    BattleWeaponUI* ui = _battleWeaponsUI.Get();
    // Without widgets nothing is subscribed, so the vibration on each shot is lost as well.
    if (!weapon || !ui) return;
    // The callbacks capture handles and not raw pointers, so one that fires after its slot, view
    // or weapon is gone does nothing.
    engine::Handle<BattleWeapon> self(this);
    engine::Handle<BattleWeaponUI> view(ui);
    engine::Handle<Weapon> w(weapon);
    if (WeaponSlotButton* button = ui->weaponButton.Get()) {
        _disposable.Add(Listen(button, &WeaponSlotButton::onPointerDown, [self] {
            if (BattleWeapon* s = self.Get()) s->OnPointerDown();
        }));
        _disposable.Add(Listen(button, &WeaponSlotButton::onPointerUp, [self] {
            if (BattleWeapon* s = self.Get()) s->OnPointerUp();
        }));
    }
    // Both values come at once on subscription, so the widgets start current.
    _disposable.Add(weapon->ReloadTimer().Subscribe([view, w](const float&) {
        if (view && w) view->ReloadUpdate(*w);
    }));
    _disposable.Add(weapon->Ammo().Subscribe([view, w](const int&) {
        if (view && w) view->UpdateAmmo(*w);
    }));
    _disposable.Add(Listen(weapon, &Weapon::OnShoot, [] { Vibration::VibratePop(); }));
    _disposable.Add(Listen(weapon, &Weapon::OnReload, [view] {
        if (view) view->ShowReload();
    }));
    _disposable.Add(Listen(weapon, &Weapon::OnReloaded, [view] {
        if (view) view->HideReload();
    }));
}

void BattleWeapon::Unsubscribe() {
    // Both must be cleared: a long press still ticking could otherwise force a reload on a weapon
    // bound later.
    _disposable.Clear();
    _disposableLongPressed.Dispose();
}

void BattleWeapon::Clear() {
    Unsubscribe();
    // The whole weapon object goes, with its pool and bullets, so no gun stays in a dead hand.
    if (Weapon* weapon = _weapon.Get()) weapon->GetScene().Destroy(&weapon->gameObject());
    _weapon.Reset();
}

void BattleWeapon::Shoot(const glm::vec3& targetPoint) {
    if (Weapon* weapon = _weapon.Get()) weapon->Shooting(targetPoint);
}

void BattleWeapon::StopShoot() {
    if (Weapon* weapon = _weapon.Get()) weapon->CantShooting();
}

void BattleWeapon::SetActiveWeapon(bool value) {
    if (Weapon* weapon = _weapon.Get()) weapon->gameObject().SetActive(value);
}

void BattleWeapon::OnPointerDown() {
    Weapon* weapon = _weapon.Get();
    // A full magazine or a reload under way leaves nothing to force, so the press does not even
    // show the gauge.
    if (!weapon || weapon->CurrentAmmo() == weapon->MaxAmmo() || weapon->IsReloading()) return;
    // A second press without a release in between replaces the running tick, so two never count
    // side by side.
    _disposableLongPressed.Dispose();
    _longPressTime = engine::Time::GameTime();
    // A negative value means no tick has run yet, which lets the first one past the interval
    // check.
    _lastLongPressTick = -1.0;
    if (BattleWeaponUI* ui = _battleWeaponsUI.Get()) ui->ShowLongPress();
    engine::Handle<BattleWeapon> self(this);
    _disposableLongPressed = engine::Observable::EveryUpdate().Subscribe([self](int64_t) {
        if (BattleWeapon* s = self.Get()) s->LongPressTick();
    });
    _disposableLongPressed.AddTo(*this);
}

void BattleWeapon::LongPressTick() {
    double now = engine::Time::GameTime();
    // Limits gauge updates to one per interface step, however high the frame rate. The small
    // tolerance keeps a frame that lands on the step from being put off by rounding.
    if (_lastLongPressTick >= 0.0 && now - _lastLongPressTick < SharedData::StepUpdateInterfaceMoreSmooth - engine::Time::Epsilon)
        return;
    _lastLongPressTick = now;
    // Measured from the moment of the press, so skipped frames add no drift. If the duration were
    // 1.0, a press at 10.0 seen at 10.4 would leave 0.6; a late frame is held at 0.
    float remaining = std::max(SharedData::LongPressDuration - float(now - _longPressTime), 0.0f);
    if (BattleWeaponUI* ui = _battleWeaponsUI.Get()) ui->LongPressUpdate(remaining);
    if (remaining > 0.0f) return;
    // Stopped before the reload is forced, so one press triggers it once even if the finger stays
    // down.
    _disposableLongPressed.Dispose();
    if (Weapon* weapon = _weapon.Get()) weapon->ForceReload();
}

void BattleWeapon::OnPointerUp() {
    _disposableLongPressed.Dispose();
    if (BattleWeaponUI* ui = _battleWeaponsUI.Get()) ui->HideLongPress();
}

// The slot owns its bound weapon, so destroying the slot destroys the weapon object too.
void BattleWeapon::OnDestroy() { Clear(); }
