// The weapons the gun panel makes from equipped items, in the whole game: each skin's kind, the pools
// made ahead under the battle's bullet parent, the casing rings, and a forced reload.
#include "Battle/BattleGunPanel.h"
#include "Battle/BattleLevelManager.h"
#include "Battle/BattleWeapon.h"
#include "Battle/Bullets/BulletFactory.h"
#include "Battle/Bullets/IBullet.h"
#include "Battle/Player/PlayerController.h"
#include "Battle/Player/TouchControls.h"
#include "Battle/Weapons/Grenade.h"
#include "Battle/Weapons/Pistol.h"
#include "Battle/Weapons/ShellFactory.h"
#include "Battle/Weapons/Shotgun.h"
#include "Battle/Weapons/SniperRifle.h"
#include "Lobby/Inventory.h"
#include "Lobby/InventoryCell.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

// Only the whole game can show these links, because the panel, the inventory cells and the player
// come from the booted scene rather than being built by hand.
class EquippedKindsTest : public GameFixture {};

TEST_F(EquippedKindsTest, EachSkinBringsItsKindWithItsPoolsAndCasings) {
    BootToFirstMode();
    BattleGunPanel* panel = refs.player.gunPanel;
    ASSERT_NE(panel, nullptr);
    auto* inventory = scene->FindObjectsOfType<Inventory>(true).front();
    // White items: pistol skin 3, shotgun skin 1, rifle skin 3 (the sniper), grenade skin 1.
    for (auto [cell, skin] : {std::pair{inventory->_pistol, 3}, std::pair{inventory->_shotgun, 1},
                              std::pair{inventory->_rifle, 3}, std::pair{inventory->_grenade, 1}}) {
        // The items are overwritten before the panel's Init and LoadEquip, so whatever the booted
        // game had equipped does not decide the kinds checked below.
        cell->item.Rarity = Rarity::White;
        cell->item.SkinId = skin;
    }
    panel->Init(inventory);
    GameObject* go = scene->Instantiate("Player/Character", refs.player.battle ? &refs.player.battle->transform() : nullptr);
    ASSERT_NE(go, nullptr);
    auto* player = go->GetComponent<PlayerController>();
    // The player is set up before LoadEquip receives it, and the new weapons must then hang under
    // this player's GunsRoot.
    player->Init(panel, inventory, scene->FindObjectsOfType<TouchControls>(true).front(), refs.player.aimCircle, nullptr);
    panel->LoadEquip(player);
    Frames(1);

    // What one slot must hold: a test of the weapon's dynamic type, the projectiles created ahead
    // and the casings in the ring.
    struct Expected {
        bool (*kind)(Weapon*);
        size_t pool;
        size_t ring;
    };
    // The order follows the slots: 0 pistol, 1 shotgun, 2 rifle, 3 grenade. Rifle skin 3 has to
    // give a SniperRifle with 5 projectiles, and the grenade has no casings.
    const Expected expected[4] = {{[](Weapon* w) { return dynamic_cast<Pistol*>(w) != nullptr; }, 10, 8},
                                  {[](Weapon* w) { return dynamic_cast<Shotgun*>(w) != nullptr; }, 12, 8},
                                  {[](Weapon* w) { return dynamic_cast<SniperRifle*>(w) != nullptr; }, 5, 8},
                                  {[](Weapon* w) { return dynamic_cast<Grenade*>(w) != nullptr; }, 2, 0}};
    Transform* bullets = BattleLevelManager::BulletsParent();
    ASSERT_NE(bullets, nullptr);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Weapon* w = panel->Slot(i)->GetWeapon();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(expected[i].kind(w));
        EXPECT_EQ(w->transform().Parent(), player->GunsRoot());
        ASSERT_NE(w->GetBulletFactory(), nullptr);
        EXPECT_EQ(w->GetBulletFactory()->CreatedCount(), expected[i].pool);
        // The factory hands out IBullet references, which have to be cast across to Component
        // before their transform can be read.
        for (const auto& b : w->GetBulletFactory()->CreatedBullets())
            EXPECT_EQ(dynamic_cast<Component*>(b.Get())->transform().Parent(), bullets);
        // A weapon without a ShellFactory counts as a ring of 0, which is how the grenade meets
        // its expected value.
        auto* ring = w->gameObject().GetComponent<ShellFactory>();
        EXPECT_EQ(ring ? ring->Shells().size() : 0u, expected[i].ring);
    }
    // A long press reloads a slot: its weapon empties and refills.
    Weapon* pistol = panel->Slot(0)->GetWeapon();
    // Nothing has been fired, so this also shows that a forced reload starts from a full magazine.
    pistol->ForceReload();
    EXPECT_TRUE(pistol->IsReloading());
    Frames(120);
    EXPECT_FALSE(pistol->IsReloading());
    // The refilled magazine matches the pool of 10 expected for slot 0, one projectile for each
    // round.
    EXPECT_EQ(pistol->CurrentAmmo(), 10);
}

}  // namespace
