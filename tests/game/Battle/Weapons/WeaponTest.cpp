/*
 * Drives a hand-built weapon through attacks, reloads and bullet spawning, and checks when its
 * events fire and what happens to its ammo. The fixture wires the weapon's events to counters and
 * time stamps; a test then initialises the weapon for a holder, calls it directly or through a
 * component that shoots on the physics step, and advances time by frames. Initialisation has to
 * follow the setting of the weapon's fields, because it reads the data and fills the bullet pool.
 * Further tests cover the rarity lookup, the reading of weapon data and the choice of animator by
 * layer.
 */
#include "Battle/Weapons/Weapon.h"

#include <map>

#include "Battle/BattleLevelManager.h"
#include "Battle/Bullets/Bullet.h"
#include "Battle/Bullets/BulletFactory.h"
#include "Battle/Weapons/BattleAnimators.h"
#include "Battle/Weapons/WeaponTemplates.h"
#include "SharedData.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "support/FakeDamageable.h"
#include "support/SceneFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// Attack times come out as multiples of this: a pause of 0.5 plus one step gives the 0.52 expected
// below.
constexpr float Step = 0.02f;

// Holds a White entry only. The fixed values feed the expected results: range 8 gives a bullet
// distance of 16, base damage 20 and modifier 0.5 give the damage numbers, and zero spread keeps
// random draws out of the aim.
std::shared_ptr<WeaponData> DataWith(float fireRate, int maxAmmo, float reloadTime) {
    auto data = std::make_shared<WeaponData>();
    WeaponData::RarityCharacteristics c;
    c.rarity = Rarity::White;
    c.range = 8.0f;
    c.maxAmmo = maxAmmo;
    c.bulletSpeed = 30.0f;
    c.reloadTime = reloadTime;
    c.fireRate = fireRate;
    c.maxSpreadAngle = 0.0f;
    c.bulletExplosionForce = std::make_shared<BulletExplosionForce>(2.0f, 4.0f, 1.0f, 0.2f);
    c.baseDamage = 20;
    c.damageModifierPerPower = 0.5f;
    data->rarityCharacteristics.push_back(c);
    return data;
}

// Calls Shooting on every physics step while `shooting` is set, as the player's aiming does.
struct Holder : Component {
    Weapon* weapon = nullptr;
    // Cleared by a test to let the trigger go while the weapon keeps running.
    bool shooting = true;
    void FixedUpdate() override {
        if (shooting && weapon) weapon->Shooting({0.0f, 0.0f, 10.0f});
    }
};

class WeaponTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        std::ifstream in(std::string(GAME_DATA_DIR) + "/physics_layers.json");
        // NameToLayer below looks up a name from this file, so the table is loaded before the
        // owner is built.
        PhysicsLayers::LoadFromJson(nlohmann::json::parse(in));
        WeaponTemplates::Register(GAME_DATA_DIR);
        bullets = scene->CreateGameObject("Bullets");
        owner = scene->CreateGameObject("Owner");
        owner->SetLayer(PhysicsLayers::NameToLayer("PlayerDamageable"));
        ownerCollider = owner->AddComponent<BoxCollider>();
        owner->AddComponent<FakeDamageable>();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        // The random script, the layers and SharedData are static and would otherwise carry over
        // into the next test or table row.
        Random::ClearScript();
        PhysicsLayers::ResetDefaults();
        SharedData::ResetForTests();
    }
    // Leaves the weapon uninitialised, so a test can still change a field such as _layerAnimation
    // before InitPlayer. Weapons made in the same test report to the same counters.
    Weapon* MakeWeapon(std::shared_ptr<WeaponData> data, float hitDelay, float attackTime) {
        GameObject* go = scene->CreateGameObject("Gun");
        go->AddComponent<BulletFactory>()->_bulletPrefab = "Bullet/Player";
        auto* w = go->AddComponent<Weapon>();
        w->_bulletSpawn = &scene->CreateGameObject("Muzzle", &go->transform())->transform();
        w->_weaponData = std::move(data);
        w->_layerAnimation = WeaponLayerAnimation::Handgun;
        w->_attackHitDelay = hitDelay;
        w->_attackAnimationTime = attackTime;
        // Stores the time and not a count, so that the spacing between shots can be checked.
        w->OnShoot.AddListener([this] { shots.push_back(Time::GameTime()); });
        w->OnEmptyAmmo.AddListener([this] { ++empties; });
        w->OnReload.AddListener([this] { reloads.push_back(Time::GameTime()); });
        w->OnReloaded.AddListener([this] { ++reloaded; });
        return w;
    }
    void InitPlayer(Weapon* w, float power = 0.0f) {
        w->InitForPlayer(&bullets->transform(), ownerCollider, Rarity::White, power, AdditionalAttributes(), ItemType::Pistol);
    }
    // A fresh scene between the cases of a table.
    void Reset() {
        // Destroys the scene, so pointers to weapons and holders from before the call must not be
        // used again. The counters belong to the fixture object and survive TearDown, which is why
        // they are cleared by hand.
        TearDown();
        SetUp();
        shots.clear();
        reloads.clear();
        empties = reloaded = 0;
    }
    // The holder is returned so that the caller can switch its shooting off.
    Holder* HoldAndShoot(Weapon* w) {
        auto* h = scene->CreateGameObject("Holder")->AddComponent<Holder>();
        h->weapon = w;
        return h;
    }
    GameObject* bullets = nullptr;
    GameObject* owner = nullptr;
    BoxCollider* ownerCollider = nullptr;
    std::vector<double> shots, reloads;
    int empties = 0, reloaded = 0;
};

std::vector<double> Relative(const std::vector<double>& times) {
    std::vector<double> out;
    // front() is reached only inside the loop, so an empty list gives an empty result.
    for (double t : times) out.push_back(t - times.front());
    return out;
}

}  // namespace

TEST_F(WeaponTest, AttackTimelinesOnTheFixedStep) {
    struct Case {
        const char* name;
        float fireRate, hitDelay, attackTime;
        std::vector<double> expected;  // attack times relative to the first
    };
    const Case cases[] = {
        // The attempt at 0.3 falls inside the attack and is lost.
        {"period shorter than the attack", 0.3f, 0.0f, 0.5f, {0.0, 0.6, 1.2}},
        // The attack ends at the timer point, after that frame's physics step: the next starts a step later.
        {"period 0, the attack time paces", 0.0f, 0.0f, 0.5f, {0.0, 0.52, 1.04}},
        {"hit delay shifts the hits", 0.3f, 0.1f, 0.5f, {0.0, 0.6, 1.2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fifty rounds are far more than the run can spend, so no reload disturbs the timeline.
        Weapon* w = MakeWeapon(DataWith(c.fireRate, 50, 1.0f), c.hitDelay, c.attackTime);
        InitPlayer(w);
        HoldAndShoot(w);
        // The last expected attack is 1.2 after the first. With a period of 0.3 the run is 1.6 s,
        // or 80 steps, which leaves 0.4 s for the first hit to arrive. Rounding avoids losing a
        // step when the division lands just below a whole number.
        const int steps = int(std::lround((1.3 + double(c.fireRate)) / Step));
        Frames(steps, Step);
        // Fatal, because the loop below indexes the recorded shots. Attacks beyond the expected
        // ones are not compared.
        ASSERT_GE(shots.size(), c.expected.size());
        // Taking times from the first shot cancels a delay common to them all, so the row with a
        // hit delay expects the same numbers as the row without one.
        std::vector<double> got = Relative(shots);
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-4) << "attack " << i;
        Reset();
    }
}

TEST_F(WeaponTest, BothDelaysZeroSpendFireAndEndInsideOneCall) {
    Weapon* w = MakeWeapon(DataWith(0.0f, 3, 1.0f), 0.0f, 0.0f);
    InitPlayer(w);
    BulletFactory* pool = w->GetBulletFactory();
    const size_t queued = pool->QueuedCount();
    // No frame runs between this call and the checks, so the round, the shot event, the bullet and
    // the end of the attack must all happen inside it.
    w->Shooting({0, 0, 5});
    EXPECT_EQ(w->CurrentAmmo(), 2);
    EXPECT_EQ(shots.size(), 1u);
    EXPECT_FALSE(w->IsStartedAttack());
    EXPECT_EQ(pool->QueuedCount(), queued - 1);
}

TEST_F(WeaponTest, LastRoundReloadsAtTheAttackEndOrTheNextShootingWhicheverFirst) {
    struct Case {
        const char* name;
        bool keepShooting;
        double reloadAt;  // after the attack start
    };
    // The only round is spent by the hit at 0.1. A holder that keeps trying meets the empty
    // magazine one step later, at 0.12; without one, the reload waits for the end of the attack at
    // 0.5.
    for (const Case& c : {Case{"holder keeps shooting", true, 0.12}, Case{"holder stops", false, 0.5}}) {
        SCOPED_TRACE(c.name);
        Weapon* w = MakeWeapon(DataWith(0.0f, 1, 1.0f), 0.1f, 0.5f);
        InitPlayer(w);
        Frames(1, Step);
        const double start = Time::GameTime();
        // The attack is started by hand before the holder exists, so both rows share the same
        // known start time.
        w->Shooting({0, 0, 5});
        Holder* h = HoldAndShoot(w);
        h->shooting = c.keepShooting;
        // Thirty steps are 0.6 s, past both reload points but short of the 1 s reload, so exactly
        // one reload is expected even while the holder keeps shooting.
        Frames(30, Step);
        ASSERT_EQ(reloads.size(), 1u);
        EXPECT_NEAR(reloads[0] - start, c.reloadAt, 1e-4);
        Reset();
    }
}

TEST_F(WeaponTest, ShootingWhileReloadingWithTheGateOpenEmptiesAndStartsNoAttack) {
    Weapon* w = MakeWeapon(DataWith(0.0f, 5, 1.0f), 0.0f, 0.0f);
    InitPlayer(w);
    w->ForceReload();
    ASSERT_TRUE(w->IsReloading());
    // ForceReload has raised the event once already; clearing the count leaves only what Shooting
    // raises.
    empties = 0;
    // Puts the call well inside the 1 s reload. The period is 0, so it is the reload that stops
    // the attack, not the fire rate.
    Frames(2, Step);
    w->Shooting({0, 0, 5});
    EXPECT_EQ(w->CurrentAmmo(), 0);
    EXPECT_EQ(empties, 1);
    EXPECT_TRUE(shots.empty());
    EXPECT_FALSE(w->IsStartedAttack());
}

TEST_F(WeaponTest, ForceReloadEmptiesAndReloadsOnceAndIsIgnoredDuringAReload) {
    Weapon* w = MakeWeapon(DataWith(0.0f, 5, 1.0f), 0.0f, 0.5f);
    InitPlayer(w);
    w->ForceReload();
    EXPECT_EQ(w->CurrentAmmo(), 0);
    EXPECT_EQ(empties, 1);
    EXPECT_EQ(reloads.size(), 1u);
    // The second call comes during the reload and must change nothing, neither the events nor the
    // counts.
    w->ForceReload();
    EXPECT_EQ(empties, 1);
    EXPECT_EQ(reloads.size(), 1u);
    // 50 steps cover the 1 s reload and three more allow for its end falling on a later step.
    Frames(int(1.0f / Step) + 3, Step);
    EXPECT_EQ(reloaded, 1);
    EXPECT_EQ(w->CurrentAmmo(), 5);
    EXPECT_FALSE(w->IsReloading());
    // The timer rests at 0 after a reload, while a freshly initialised weapon shows the full
    // reload time.
    EXPECT_FLOAT_EQ(w->CurrentReloadTimer(), 0.0f);
}

TEST_F(WeaponTest, APendingHitDuringAForcedReloadSpendsBelowZeroAndStillFires) {
    Weapon* w = MakeWeapon(DataWith(0.0f, 5, 1.0f), 0.2f, 0.5f);
    InitPlayer(w);
    Frames(1, Step);
    w->Shooting({0, 0, 5});
    // The reload sets the ammo to 0 but does not cancel the hit still due 0.2 s after the attack
    // start. That hit takes one more round, giving -1, so code reading the ammo must cope with a
    // negative value.
    w->ForceReload();
    // Taken after the reload, so the difference of one below belongs to the pending hit alone.
    const size_t queued = w->GetBulletFactory()->QueuedCount();
    Frames(int(0.2f / Step) + 1, Step);
    EXPECT_EQ(shots.size(), 1u);
    EXPECT_EQ(w->CurrentAmmo(), -1);
    EXPECT_EQ(w->GetBulletFactory()->QueuedCount(), queued - 1);
    // The finished reload sets the magazine to 5. Adding 5 to the -1 would have given 4.
    Frames(int(1.0f / Step), Step);
    EXPECT_EQ(w->CurrentAmmo(), 5);
}

TEST_F(WeaponTest, CantShootingRaisesEmptyOnlyWhileReloadingEmpty) {
    Weapon* w = MakeWeapon(DataWith(0.0f, 5, 1.0f), 0.0f, 0.0f);
    InitPlayer(w);
    w->Shooting({0, 0, 5});
    // Four rounds are left and no reload is running, so the call clears IsCanShooting without
    // raising the empty event.
    w->CantShooting();
    EXPECT_FALSE(w->IsCanShooting);
    EXPECT_EQ(empties, 0);
    w->ForceReload();
    empties = 0;
    w->CantShooting();
    EXPECT_EQ(empties, 1);
}

TEST_F(WeaponTest, ReloadTicksAtMostOncePerInterfaceStep) {
    Weapon* w = MakeWeapon(DataWith(0.0f, 5, 0.3f), 0.0f, 0.0f);
    InitPlayer(w);
    std::vector<double> ticks;
    auto sub = w->ReloadTimer().Subscribe([&](const float&) { ticks.push_back(Time::GameTime()); });
    ticks.clear();  // the current value handed over on subscription
    w->ForceReload();
    ticks.clear();  // the reset to the full time
    // The frames are finer than the interface step, so a weapon that reported on every frame would
    // fail. Forty of them are 0.4 s, enough for the 0.3 s reload to finish.
    Frames(40, 0.01f);
    // Makes sure the loop below has intervals to compare.
    ASSERT_GE(ticks.size(), 5u);
    // The small allowance covers rounding in the summed frame times.
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_GE(ticks[i] - ticks[i - 1] + 1e-6, SharedData::StepUpdateInterface);
    EXPECT_EQ(w->CurrentAmmo(), 5);
    sub.Dispose();
}

TEST_F(WeaponTest, NoDataOrNoRarityGivesTheLoggedZeroWeapon) {
    struct Case {
        const char* name;
        std::shared_ptr<WeaponData> data;
        const char* error;
    };
    // The first row has no data object at all, the second has one without entries. "Gun" in the
    // message is the object name given by MakeWeapon.
    for (const Case& c : {Case{"no data", nullptr, "WeaponData is not assigned to Gun!"},
                          Case{"no entry", std::make_shared<WeaponData>(), "No characteristics found for rarity White."}}) {
        SCOPED_TRACE(c.name);
        Weapon* w = MakeWeapon(c.data, 0.0f, 0.0f);
        // Power 16 would add damage if a modifier were in use; the zero weapon must still give 0.
        InitPlayer(w, 16.0f);
        EXPECT_TRUE(Log::Contains(LogLevel::Error, c.error));
        EXPECT_EQ(w->Damage(), 0);
        HoldAndShoot(w);
        Frames(20, Step);
        EXPECT_TRUE(shots.empty());
        // The trigger stays held on a weapon with no rounds, so the attempts end in empty events
        // and no shots.
        EXPECT_GT(empties, 0);
        EXPECT_EQ(w->CurrentAmmo(), 0);
        Reset();
    }
}

TEST_F(WeaponTest, DamageFormulaByHolder) {
    // Multiplies the base damage in the player formula. Calling Reset between the rows would undo
    // it, so this table leaves its guns in the scene.
    SharedData::EnemyLevel = 3;
    struct Case {
        const char* name;
        bool player;
        int enemyLevel;
        int expected;
    };
    // Player: base x the run's enemy level + modifier x power; enemy: modifier^(level - 1) x base.
    for (const Case& c : {Case{"player", true, 0, 20 * 3 + 8}, Case{"enemy level 0 takes the player formula", false, 0, 60},
                          Case{"enemy level -2 too", false, -2, 60}, Case{"enemy level 3", false, 3, 5}}) {
        SCOPED_TRACE(c.name);
        Weapon* w = MakeWeapon(DataWith(0.3f, 5, 1.0f), 0.0f, 0.5f);
        if (c.player) InitPlayer(w, 16.0f);
        else w->InitForEnemy(&bullets->transform(), ownerCollider, Rarity::White, c.enemyLevel);
        EXPECT_EQ(w->Damage(), c.expected);
        EXPECT_EQ(w->IsPlayerOwner, c.player);
    }
}

TEST_F(WeaponTest, ThePlaceholderPistolHitsFor28AndMakesItsMagazineAhead) {
    GameObject* go = scene->Instantiate("Weapon/Pistol1");
    ASSERT_NE(go, nullptr);
    auto* w = go->GetComponent<Weapon>();
    ASSERT_NE(w, nullptr);
    InitPlayer(w, 16.0f);
    EXPECT_EQ(w->Damage(), 28);
    EXPECT_EQ(w->MaxAmmo(), 8);
    EXPECT_FLOAT_EQ(w->Characteristics().bulletMaxDistance, 16.0f);
    // One bullet is made for each of the 8 rounds, so a full magazine can be fired without
    // creating more.
    EXPECT_EQ(w->GetBulletFactory()->CreatedCount(), 8u);
    EXPECT_EQ(w->LayerAnimation(), WeaponLayerAnimation::Handgun);
}

TEST_F(WeaponTest, BaseLayerWeaponsMakeNoBulletsAhead) {
    Weapon* w = MakeWeapon(DataWith(0.3f, 5, 1.0f), 0.0f, 0.5f);
    // Set before InitPlayer, since that is where the pool would be filled.
    w->_layerAnimation = WeaponLayerAnimation::Base;
    InitPlayer(w);
    EXPECT_EQ(w->GetBulletFactory()->CreatedCount(), 0u);
}

TEST_F(WeaponTest, SpreadDrawsThetaThenRadiusInTheHorizontalPlane) {
    Weapon* w = MakeWeapon(DataWith(0.3f, 5, 1.0f), 0.0f, 0.5f);
    struct Case {
        float thetaT, radiusT;
        glm::vec3 expected;
    };
    const glm::vec3 target(1.0f, 2.0f, 3.0f);
    // The first number is the fraction of a full turn, the second the fraction of the 0.5 radius.
    // For 0.25 and 0.5 the offset points along z and is 0.5 x 0.5 = 0.25 long, so z goes from 3 to
    // 3.25. A zero radius returns the target whatever the angle.
    for (const Case& c : {Case{0.0f, 1.0f, {1.5f, 2.0f, 3.0f}}, Case{0.25f, 0.5f, {1.0f, 2.0f, 3.25f}},
                          Case{0.5f, 1.0f, {0.5f, 2.0f, 3.0f}}, Case{0.75f, 0.0f, {1.0f, 2.0f, 3.0f}}}) {
        Random::ScriptFloats({c.thetaT, c.radiusT});
        glm::vec3 p = w->GetRandomBulletSpread(target, 0.5f);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
        // Compared exactly, since the height is passed through without arithmetic that could round
        // it.
        EXPECT_EQ(p.y, c.expected.y);
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
        // Both scripted numbers must be used up; a spread that drew fewer would leave one behind.
        EXPECT_EQ(Random::ScriptedFloatsLeft(), 0u);
    }
}

TEST_F(WeaponTest, AmmoAndReloadTimerHandTheirValueToANewSubscriber) {
    Weapon* w = MakeWeapon(DataWith(0.3f, 7, 1.25f), 0.0f, 0.5f);
    InitPlayer(w);
    // Neither start value is one the initialised weapon would hand over, so a missing callback
    // shows.
    int ammo = -1;
    float timer = -1.0f;
    auto a = w->Ammo().Subscribe([&](const int& v) { ammo = v; });
    auto t = w->ReloadTimer().Subscribe([&](const float& v) { timer = v; });
    EXPECT_EQ(ammo, 7);
    EXPECT_FLOAT_EQ(timer, 1.25f);
}

TEST(WeaponDataTest, LookupSetsTheReachOnTheCopyAndLeavesTheSharedEntry) {
    auto data = DataWith(0.3f, 5, 1.0f);
    // The reach is twice the range: 8 gives 16. A second lookup must give 16 again, which would
    // fail if the doubling built up in the shared entry.
    WeaponData::RarityCharacteristics first = data->GetCharacteristicsByRarity(Rarity::White);
    WeaponData::RarityCharacteristics second = data->GetCharacteristicsByRarity(Rarity::White);
    EXPECT_FLOAT_EQ(first.bulletMaxDistance, 16.0f);
    EXPECT_FLOAT_EQ(second.bulletMaxDistance, 16.0f);
    EXPECT_FLOAT_EQ(data->rarityCharacteristics[0].bulletMaxDistance, 0.0f);
    // The copy is shallow here: both hold the same force object, so a change made through one
    // would be seen by the other.
    EXPECT_EQ(first.bulletExplosionForce, data->rarityCharacteristics[0].bulletExplosionForce);  // shared push
}

TEST(WeaponDataTest, WrongTypedMembersAreLoggedAndTakeZero) {
    Log::StartCapture();
    // Three kinds of bad input: a text where a number belongs, an unknown rarity, and an element
    // that is not an object. Only the first entry is kept, with the bad member at zero.
    auto model = nlohmann::json::parse(R"({"rarityCharacteristics": [
        {"rarity": "Blue", "range": "far", "maxAmmo": 6, "bulletSpeed": 20, "reloadTime": 1, "fireRate": 0.5,
         "maxSpreadAngle": 0.2, "baseDamage": 10, "damageModifierPerPower": 0.5},
        {"rarity": "Nope"}, 7]})");
    auto data = WeaponData::FromJson(model, "m", "weapons.json");
    ASSERT_EQ(data->rarityCharacteristics.size(), 1u);
    EXPECT_EQ(data->rarityCharacteristics[0].rarity, Rarity::Blue);
    // A value of the wrong type becomes 0, unlike a negative range, which becomes 1.
    EXPECT_FLOAT_EQ(data->rarityCharacteristics[0].range, 0.0f);
    EXPECT_EQ(data->rarityCharacteristics[0].maxAmmo, 6);
    // The entry names no force, so the pointer stays null and readers have to check it.
    EXPECT_EQ(data->rarityCharacteristics[0].bulletExplosionForce, nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"range\""));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "no valid \"rarity\""));
    Log::StopCapture();
}

TEST(BattleAnimatorsTest, GetClampsTheLayerAnimation) {
    BattleAnimators animators;
    // Six controllers give valid indices 0 to 5, so -1 is pulled up to 0 and 9 down to 5.
    for (int i = 0; i < 6; ++i) animators._animatorControllers.push_back(std::make_shared<engine::AnimatorController>());
    EXPECT_EQ(animators.Get(WeaponLayerAnimation(-1)), animators._animatorControllers[0]);
    EXPECT_EQ(animators.Get(WeaponLayerAnimation(9)), animators._animatorControllers[5]);
    EXPECT_EQ(animators.Get(WeaponLayerAnimation::Rifle), animators._animatorControllers[3]);
    // Rifle maps to index 3, which two controllers cannot serve. The result is then the first one,
    // not the last one present.
    animators._animatorControllers.resize(2);
    EXPECT_EQ(animators.Get(WeaponLayerAnimation::Rifle), animators._animatorControllers[0]);
}
