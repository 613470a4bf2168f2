/*
 * Turns the inventory's weapons into live ones on the character and routes fire requests, clicks
 * and weapon events through one active slot. Init must come first, since LoadEquip reads the
 * inventory it stores; LoadEquip creates the weapons and selects slot 0, and ClearEquip takes them
 * away, also on the player's death. Each change of slot goes through SelectWeapon, which keeps
 * _activeWeapon, the range ring, the frame and the OnChangeWeapon listeners in step. Weapon events
 * come back here: a shot is passed on, a reload shows a text, and an empty weapon starts the
 * search for a loaded slot.
 */
#include "Battle/BattleGunPanel.h"

#include <algorithm>

#include "Battle/BattleTextDisplayer.h"
#include "Battle/Player/PlayerController.h"
#include "GlobalEventManager.h"
#include "Lobby/Inventory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

// Gives null both for an index out of range and for a slot whose handle is empty, so callers need
// one check.
BattleWeapon* BattleGunPanel::Slot(int i) const {
    return i >= 0 && i < int(_battleWeapon.size()) ? _battleWeapon[size_t(i)].Get() : nullptr;
}

Weapon* BattleGunPanel::ActiveSlotWeapon() const {
    BattleWeapon* slot = Slot(_activeWeapon);
    return slot ? slot->GetWeapon() : nullptr;
}

void BattleGunPanel::Init(Inventory* inventory) {
    _inventory = inventory;
    if (int(_battleWeapon.size()) > MaxSlots) {
        engine::Log::Error("BattleGunPanel.Init: {0} slots, but the inventory has {1} weapon slots; the extra ones are ignored.",
                           _battleWeapon.size(), MaxSlots);
        _battleWeapon.resize(size_t(MaxSlots));
    }
    // Init may run again: the old listeners go first, or one click would select its slot twice.
    for (auto& [button, token] : _clickTokens)
        if (auto* b = button.Get()) b->onClick.RemoveListener(token);
    _clickTokens.clear();
    engine::Handle<BattleGunPanel> self(this);
    for (int i = 0; i < int(_battleWeapon.size()); ++i) {
        BattleWeapon* slot = Slot(i);
        BattleWeaponUI* ui = slot ? slot->BattleWeaponsUI() : nullptr;
        WeaponSlotButton* button = ui ? ui->weaponButton.Get() : nullptr;
        if (!button) continue;
        // The listener holds a handle, not this, so a click that comes after the panel is gone
        // does nothing.
        engine::EventToken token = button->onClick.AddListener([self, i] {
            if (BattleGunPanel* p = self.Get()) p->OnClickSelectWeapon(i);
        });
        _clickTokens.emplace_back(button, token);
    }
    if (!_listening) {
        GlobalEventManager::OnPlayerKilled.AddListener(this, &BattleGunPanel::OnPlayerKilled);
        _listening = true;
    }
}

void BattleGunPanel::OnDestroy() {
    if (_listening) GlobalEventManager::OnPlayerKilled.RemoveListener(this, &BattleGunPanel::OnPlayerKilled);
    _listening = false;
    for (auto& [button, token] : _clickTokens)
        if (auto* b = button.Get()) b->onClick.RemoveListener(token);
    _clickTokens.clear();
}

// Only clicks are refused for a dead player; SelectWeapon itself makes no such check.
void BattleGunPanel::OnClickSelectWeapon(int i) {
    if (PlayerController::IsInstanceDead()) return;
    SelectWeapon(i);
}

void BattleGunPanel::OnPlayerKilled() { ClearEquip(); }

void BattleGunPanel::LoadEquip(PlayerController* playerController) {
    _playerController = playerController;
    Inventory* inventory = _inventory.Get();
    for (int i = 0; i < int(_battleWeapon.size()); ++i) {
        BattleWeapon* slot = Slot(i);
        if (!slot) continue;
        Item item = inventory ? inventory->GetWeapon(i) : Item();
        float power = inventory ? inventory->CalculateTotalPowerWithWeapon(i) : 0.0f;
        AdditionalAttributes attributes = inventory ? inventory->CalculateTotalAttributesWithWeapon(i) : AdditionalAttributes();
        Weapon* weapon = nullptr;
        // A weapon needs a positive SkinId, a player to hold it and the prefab table. Otherwise it
        // stays null, and Create below still runs with that null.
        if (item.SkinId > 0 && playerController && _weaponPrefabs) {
            const WeaponPrefab* prefab = _weaponPrefabs->Get(item);
            engine::Transform* guns = playerController->GunsRoot();
            engine::GameObject* made = prefab ? GetScene().Instantiate(prefab->battle, guns) : nullptr;
            if (made) {
                weapon = made->GetComponent<Weapon>();
                if (!weapon) {
                    engine::Log::Error("BattleGunPanel.LoadEquip: the weapon template \"{0}\" has no Weapon; slot {1} stays empty.",
                                       prefab->battle, i);
                    // The object already hangs under the guns root, so it is destroyed here; no
                    // slot would ever clear it.
                    GetScene().Destroy(made);
                }
            } else if (prefab) {
                engine::Log::Error("BattleGunPanel.LoadEquip: the weapon template \"{0}\" is missing; slot {1} stays empty.",
                                   prefab->battle, i);
            }
        }
        bool created = false;
        slot->Create(item, weapon, _icons.Get(), power, attributes, created);
        // Create reports whether it took the weapon, and only then do the listeners go on. The
        // weapon is not tested again, so created must imply a non-null one. ClearEquip removes the
        // same three listeners.
        if (created) {
            weapon->OnReload.AddListener(this, &BattleGunPanel::OnReload);
            weapon->OnEmptyAmmo.AddListener(this, &BattleGunPanel::OnEmptyAmmo);
            weapon->OnShoot.AddListener(this, &BattleGunPanel::OnWeaponShoot);
        }
    }
    SelectWeapon(0);
}

// _activeWeapon and _activeRange keep their values, so ActiveRange() gives the old range until the
// next SelectWeapon.
void BattleGunPanel::ClearEquip() {
    if (RangeDrawer* ring = _rangeDrawer.Get()) ring->Disable();
    for (auto& h : _battleWeapon) {
        BattleWeapon* slot = h.Get();
        if (!slot) continue;
        if (Weapon* weapon = slot->GetWeapon()) {
            // The listeners come off before Clear, while the slot can still name its weapon.
            weapon->OnReload.RemoveListener(this, &BattleGunPanel::OnReload);
            weapon->OnEmptyAmmo.RemoveListener(this, &BattleGunPanel::OnEmptyAmmo);
            weapon->OnShoot.RemoveListener(this, &BattleGunPanel::OnWeaponShoot);
        }
        slot->Clear();
    }
}

void BattleGunPanel::SelectWeapon(int n) {
    if (_battleWeapon.empty()) return;
    // With 4 slots, 7 becomes 3 and -2 becomes 0.
    n = std::clamp(n, 0, int(_battleWeapon.size()) - 1);
    // The old slot is switched off first, so selecting the active slot again leaves it on.
    if (BattleWeapon* previous = Slot(_activeWeapon)) previous->SetActiveWeapon(false);
    BattleWeapon* slot = Slot(n);
    if (slot) slot->SetActiveWeapon(true);
    Weapon* weapon = slot ? slot->GetWeapon() : nullptr;
    // An empty slot can be selected too: its range is 0 and its animation layer is Base.
    _activeRange = weapon ? weapon->Range() : 0.0f;
    if (RangeDrawer* ring = _rangeDrawer.Get()) ring->ChangeRadius(_activeRange);
    // The frame is the button's child: it sits over the selected slot whatever the layout does.
    BattleWeaponUI* ui = slot ? slot->BattleWeaponsUI() : nullptr;
    WeaponSlotButton* button = ui ? ui->weaponButton.Get() : nullptr;
    if (engine::ui::Image* frame = _frame.Get(); frame && button) {
        frame->transform().SetParent(&button->transform(), false);
        frame->transform().SetAsLastSibling();
        if (auto* rect = frame->GetComponent<engine::ui::RectTransform>()) rect->Stretch(-4.0f, -4.0f, -4.0f, -4.0f);
    }
    // Stored before the event, so a listener that reads ActiveWeapon() gets the new slot.
    _activeWeapon = n;
    OnChangeWeapon.Invoke(weapon ? weapon->LayerAnimation() : WeaponLayerAnimation::Base);
}

// Puts the ring in its no-ammo state while the active weapon reloads. Shoot and StopShoot call it
// after the slot has acted, so a reload they start shows at once.
void BattleGunPanel::UpdateRing() {
    Weapon* weapon = ActiveSlotWeapon();
    if (RangeDrawer* ring = _rangeDrawer.Get()) ring->NoAmmo(weapon && weapon->IsReloading());
}

void BattleGunPanel::Shoot(const glm::vec3& targetPoint) {
    if (BattleWeapon* slot = Slot(_activeWeapon)) slot->Shoot(targetPoint);
    UpdateRing();
}

void BattleGunPanel::StopShoot() {
    if (BattleWeapon* slot = Slot(_activeWeapon)) slot->StopShoot();
    UpdateRing();
}

void BattleGunPanel::ScreenDamageIndicationPlay() {
    if (ScreenDamageIndicator* flash = _screenDamageIndicator.Get()) flash->PlayDamageIndication();
}

void BattleGunPanel::OnEmptyAmmo() { TryGetNextAvailableWeapon(); }

// Tries the slots after the active one in a circle, the active one last: with 4 slots and slot 2
// active the order is 3, 0, 1, 2. If no weapon has ammo, or only the active one does, the choice
// does not change and SelectWeapon is not called.
void BattleGunPanel::TryGetNextAvailableWeapon() {
    int count = int(_battleWeapon.size());
    if (count == 0) return;
    int choice = _activeWeapon;
    for (int k = 0; k < count; ++k) {
        int j = (_activeWeapon + 1 + k) % count;
        BattleWeapon* slot = Slot(j);
        Weapon* weapon = slot ? slot->GetWeapon() : nullptr;
        if (weapon && weapon->CurrentAmmo() > 0) {
            choice = j;
            break;
        }
    }
    if (choice != _activeWeapon) SelectWeapon(choice);
}

void BattleGunPanel::OnReload() {
    PlayerController* player = _playerController.Get();
    const Icons* icons = _icons.Get();
    // Without a player the text appears at the world origin.
    BattleTextDisplayer::DisplayTextInWorld(player ? player->Position() : glm::vec3(0.0f), _noAmmoText,
                                            icons ? icons->redColor : engine::Colors::Red);
}

void BattleGunPanel::OnWeaponShoot() { OnShoot.Invoke(); }
