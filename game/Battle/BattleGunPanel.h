#pragma once
// The weapon slots of the battle interface: creates the equipped weapons on the character, keeps
// one slot active, passes fire requests to it, switches to a loaded slot when it runs dry, and
// owns the range ring and the screen flash.
#include <memory>
#include <string>
#include <vector>

#include "Battle/BattleWeapon.h"
#include "Battle/CharacterAnimation/WeaponLayerAnimation.h"
#include "Battle/ScreenDamageIndicator.h"
#include "Range/RangeDrawer.h"
#include "ScriptableObject/Icons.h"
#include "ScriptableObject/WeaponPrefabs.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"

class Inventory;
class PlayerController;

class BattleGunPanel : public engine::Component {
public:
    static constexpr int MaxSlots = 4;  // the inventory's weapon slots

    std::vector<engine::Handle<BattleWeapon>> _battleWeapon;
    engine::Handle<engine::ui::Image> _frame;
    engine::Handle<RangeDrawer> _rangeDrawer;
    engine::Handle<ScreenDamageIndicator> _screenDamageIndicator;
    std::shared_ptr<const WeaponPrefabs> _weaponPrefabs;
    engine::Handle<Icons> _icons;
    std::string _noAmmoText = "NO AMMO";

    engine::Event<> OnShoot;
    engine::Event<WeaponLayerAnimation> OnChangeWeapon;

    void Init(Inventory* inventory);
    void LoadEquip(PlayerController* playerController);
    void ClearEquip();
    void Shoot(const glm::vec3& targetPoint);
    void StopShoot();
    void ScreenDamageIndicationPlay();
    void SelectWeapon(int n);

    float ActiveRange() const { return _activeRange; }
    RangeDrawer* Drawer() const { return _rangeDrawer.Get(); }
    int ActiveWeapon() const { return _activeWeapon; }
    BattleWeapon* Slot(int i) const;
    int SlotCount() const { return int(_battleWeapon.size()); }

    void OnDestroy() override;

private:
    void OnClickSelectWeapon(int i);
    void OnPlayerKilled();
    void OnReload();
    void OnEmptyAmmo();
    void OnWeaponShoot();
    void TryGetNextAvailableWeapon();
    void UpdateRing();
    Weapon* ActiveSlotWeapon() const;

    engine::Handle<PlayerController> _playerController;
    engine::Handle<Inventory> _inventory;
    int _activeWeapon = 0;
    float _activeRange = 0.0f;
    std::vector<std::pair<engine::Handle<WeaponSlotButton>, engine::EventToken>> _clickTokens;
    bool _listening = false;
};
