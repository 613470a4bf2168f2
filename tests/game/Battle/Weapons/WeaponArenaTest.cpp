// Every kind, held by the player's side and by the enemies' side, firing for five seconds on the
// test level at an open target and at one behind the dividing wall, at 60 frames per second with
// 50 Hz physics and no critical hits.
#include "Battle/Weapons/Lasergun.h"
#include "Battle/Weapons/RocketLaucher.h"
#include "Battle/Weapons/Teleport.h"
#include "Battle/Weapons/WeaponTemplates.h"
#include "WeaponKindFixture.h"
#include "support/TestLevel.h"

using namespace engine;

namespace {

// Fires at its target on every physics step, as the player's aiming and the enemies' attacks do.
struct Holder : Component {
    // Both pointers stay null until the test fills them in, and the holder does nothing while
    // either one is missing.
    Weapon* weapon = nullptr;
    TestTarget* target = nullptr;
    bool shooting = true;
    void FixedUpdate() override {
        if (!weapon || !target) return;
        if (shooting)
            weapon->Shooting(target->Position() + SharedData::CenterOffset);
        else
            weapon->CantShooting();
    }
};

class WeaponArenaTest : public WeaponKindFixture {
protected:
    void SetUp() override {
        WeaponKindFixture::SetUp();
        // The shipped templates must be registered before the cases instantiate weapons by name,
        // and the boss weapons take their projectiles from the same set.
        WeaponTemplates::Register(GAME_DATA_DIR);
        TestLevel::Load().Spawn(*scene);
        Scene::RegisterTemplate("Effect/Teleport", [](Scene& s, Transform* parent) { return s.CreateGameObject("Fx", parent); });
    }

    // Builds boss weapons by hand with Make and sets the fields their kind needs; any name other
    // than the first two gives a Teleport.
    Weapon* Boss(const std::string& kind) {
        // 6 rounds, a fire rate of 1, a 2 s reload, range 9 and damage 25.
        auto data = Data(6, 1.0f, 2.0f, 9.0f, 25);
        if (kind == "RocketLaucher") {
            auto* w = Make<RocketLaucher>(data, "Bullet/RocketEnemy", 0.2f, 0.6f);
            w->_explosionRadius = 2.0f;
            w->_flightTime = 1.2f;
            return w;
        }
        if (kind == "Lasergun") {
            auto* w = Make<Lasergun>(data, "Bullet/LaserEnemy", 0.5f, 0.8f);
            w->_widthLaser = 1.0f;
            return w;
        }
        auto* w = Make<Teleport>(data, "Bullet/MeleeEnemy", 0.3f, 0.6f);
        w->teleportParticle = "Effect/Teleport";
        return w;
    }
};

struct Totals {
    long long open = 0, hidden = 0;
};

TEST_F(WeaponArenaTest, EveryKindFiresForFiveSecondsAndEveryProjectileComesBack) {
    struct Case {
        std::string weapon;
        bool player;
        bool lobs;        // arcs over the wall
        bool beam;        // halves through the wall
        size_t pool;      // projectiles made ahead
    };
    const std::vector<Case> cases = {
        {"Weapon/Pistol1", true, false, false, 8},       {"Weapon/Shotgun1", true, false, false, 12},
        {"Weapon/Rifle1", true, false, false, 18},       {"Weapon/Rifle2", true, false, false, 5},
        {"Weapon/Grenade1", true, true, false, 2},       {"Weapon/EnemyPistol", false, false, false, 6},
        {"Weapon/EnemyRifle", false, false, false, 9},   {"Weapon/EnemyShotgun", false, false, false, 12},
        {"Weapon/EnemySniper", false, false, false, 3},  {"Weapon/EnemyGrenade", false, true, false, 1},
        {"RocketLaucher", false, true, false, 6},        {"Lasergun", false, false, true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        // Targets stand on the layer of the side opposite the shooter, since each side's bullets
        // meet just the other side's damageable layer and obstacles.
        const char* layer = c.player ? "EnemyDamageable" : "PlayerDamageable";
        // From the firing point at (0, 1, -4) the open target is about 5.5 units away and the
        // hidden one about 6.7, so both lie within the boss weapons' range of 9.
        TestTarget* open = Target({2.0f, 0.0f, -9.0f}, layer);
        TestTarget* hidden = Target({-1.0f, 0.0f, 2.5f}, layer);
        int dmg = 0;
        // A fresh holder for each target, firing at it for five seconds.
        for (TestTarget* target : {open, hidden}) {
            Weapon* w = nullptr;
            // rfind with position 0 tests for the prefix: names under "Weapon/" are templates, the
            // others are boss kinds built by hand.
            if (c.weapon.rfind("Weapon/", 0) == 0) {
                GameObject* go = scene->Instantiate(c.weapon);
                go->transform().SetPosition({0.0f, 1.0f, -4.0f});
                w = go->GetComponent<Weapon>();
            } else {
                w = Boss(c.weapon);
                w->transform().SetPosition({0.0f, 1.0f, -4.0f});
            }
            ASSERT_NE(w, nullptr);
            if (c.player)
                InitPlayer(w);
            else
                InitEnemy(w);
            // Damage is read after initialisation, which sets the rarity and the side it depends
            // on, and serves below as the unit for the totals.
            dmg = w->Damage();
            auto* holder = w->gameObject().AddComponent<Holder>();
            holder->weapon = w;
            holder->target = target;
            BulletFactory* pool = w->GetBulletFactory();
            EXPECT_EQ(pool->CreatedCount(), c.pool);
            size_t mostCasings = 0;
            for (int f = 0; f < 300; ++f) {
                // The weapon is turned before each frame, so its muzzle, a child object, faces the
                // target when the physics steps fire.
                w->transform().LookAt(target->Position() + SharedData::CenterOffset);
                Frames(1);
                // Looking at every fifth frame gives 60 samples over the 300 frames without
                // searching the hierarchy each time.
                if (f % 5 == 0) mostCasings = std::max(mostCasings, bullets->GetComponentsInChildren<Shell>(false).size());
            }
            holder->shooting = false;
            Frames(150);  // everything lands and comes back
            EXPECT_EQ(pool->CreatedCount(), c.pool);
            // Equal counts mean that every projectile is back in the queue, and the unchanged
            // total above shows the pool never had to grow.
            EXPECT_EQ(pool->QueuedCount(), pool->CreatedCount());
            EXPECT_LE(mostCasings, 8u);
            scene->Destroy(&w->gameObject());
            Frames(1);
            EXPECT_TRUE(bullets->GetComponentsInChildren<Shell>(true).empty());
        }
        EXPECT_GT(open->Total(), 0);
        // Without critical hits each hit deals the full damage, so the total must be a whole
        // multiple of it.
        EXPECT_EQ(open->Total() % dmg, 0);
        if (c.lobs) {
            EXPECT_GT(hidden->Total(), 0);  // over the wall
            EXPECT_EQ(hidden->Total() % dmg, 0);
        } else if (c.beam) {
            EXPECT_GT(hidden->Total(), 0);
            // The half is an integer division: with a damage of 25 a hit through the wall counts
            // 12, and the total must be a multiple of 12.
            EXPECT_EQ(hidden->Total() % (dmg / 2), 0);
        } else {
            EXPECT_EQ(hidden->Total(), 0);  // the wall takes every straight shot
        }
        // The weapons are set up with default attributes, so hitting a target must give the owner
        // no health.
        EXPECT_TRUE(ownerHealth->heals.empty());
        for (TestTarget* t : {open, hidden})
            for (const auto& h : t->hits) EXPECT_FALSE(h.critical);
        // The next case puts its targets in the same places, so the old ones must be gone before
        // it starts.
        scene->Destroy(&open->gameObject());
        scene->Destroy(&hidden->gameObject());
        Frames(1);
    }
}

}  // namespace
