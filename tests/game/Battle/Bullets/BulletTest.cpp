/*
 * Drives bullets through their whole life: taken from a pool, launched from a muzzle, stopped by
 * reach or contact, and queued again. The fixture builds a factory, a muzzle and a shooter that
 * records heals. All tests but the last call Init on that pool first, and those that need targets
 * or walls place them and step a frame before the shot. They then step fixed frames and read
 * recorded hits, heals and queue counts. The last test goes through a real weapon template, to
 * check who owns the bullets.
 */
#include "Battle/Bullets/Bullet.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "Battle/Bullets/BulletFactory.h"
#include "Battle/Weapons/Weapon.h"
#include "Battle/Weapons/WeaponTemplates.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "support/FakeDamageable.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// At the default speed of 10 a bullet covers 0.2 units per step, so 30 frames carry it well past
// the targets at z = 3.
constexpr float Step = 0.02f;

// Sets just the values a test shot depends on; the remaining fields keep their defaults.
WeaponData::RarityCharacteristics Reach(float maxDistance, float speed = 10.0f) {
    WeaponData::RarityCharacteristics c;
    c.bulletSpeed = speed;
    c.bulletMaxDistance = maxDistance;
    c.bulletExplosionForce = std::make_shared<BulletExplosionForce>(2.0f, 4.0f, 1.0f, 0.2f);
    return c;
}

class BulletTest : public SceneFixture {
protected:
    // Layers are loaded before anything looks them up by name, since Box resolves its layer
    // through NameToLayer. The muzzle stays at the origin, so a target's z is also its distance
    // from the shot.
    void SetUp() override {
        SceneFixture::SetUp();
        std::ifstream in(std::string(GAME_DATA_DIR) + "/physics_layers.json");
        PhysicsLayers::LoadFromJson(nlohmann::json::parse(in));
        WeaponTemplates::Register(GAME_DATA_DIR);
        bullets = scene->CreateGameObject("Bullets");
        GameObject* poolObject = scene->CreateGameObject("Gun");
        pool = poolObject->AddComponent<BulletFactory>();
        pool->_bulletPrefab = "Bullet/Player";
        muzzle = &scene->CreateGameObject("Muzzle", &poolObject->transform())->transform();
        shooter = scene->CreateGameObject("Shooter")->AddComponent<FakeDamageable>();
    }
    // The random script and the layer table are static and outlive the scene; left as they are,
    // they would leak into the next test.
    void TearDown() override {
        SceneFixture::TearDown();
        Random::ClearScript();
        PhysicsLayers::ResetDefaults();
    }
    // The position is the centre and the size is the full extent: a wall at z = 3.5 with depth 1
    // has its near face at z = 3.0.
    GameObject* Box(const char* name, const char* layer, glm::vec3 center, glm::vec3 size) {
        GameObject* go = scene->CreateGameObject(name);
        go->SetLayer(PhysicsLayers::NameToLayer(layer));
        go->transform().SetPosition(center);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    FakeDamageable* Enemy(const char* name, glm::vec3 center) {
        return Box(name, "EnemyDamageable", center, {1.0f, 2.0f, 1.0f})->AddComponent<FakeDamageable>();
    }
    // Sets the owner before activation, so damage and life steal are credited to the shooter. The
    // returned pointer can still be read after the flight, because a spent bullet goes back to the
    // queue instead of being destroyed.
    Bullet* Fire(glm::vec3 target, int damage, const WeaponData::RarityCharacteristics& c,
                 AdditionalAttributes attributes = {}) {
        auto* b = dynamic_cast<Bullet*>(pool->GetBullet());
        b->SetOwnerParameters(shooter, attributes);
        b->Activate(muzzle, target, damage, c, false);
        return b;
    }
    GameObject* bullets = nullptr;
    BulletFactory* pool = nullptr;
    Transform* muzzle = nullptr;
    FakeDamageable* shooter = nullptr;
};

}  // namespace

TEST_F(BulletTest, LaunchesAFrameLaterAndStopsAtTheFirstObstacleAhead) {
    pool->Init(&bullets->transform(), 1, ItemType::Pistol);
    // The wall's own contact is switched off: the reach alone must end the flight.
    Box("Wall", "Obstacle", {0, 0, 3.5f}, {4, 4, 1});
    PhysicsLayers::SetCollision(PhysicsLayers::NameToLayer("BulletPlayer"), PhysicsLayers::NameToLayer("Obstacle"), false);
    // Gives the new wall a frame in the scene before the shot measures what lies ahead.
    Frames(1, Step);
    Bullet* b = Fire({0, 0, 10}, 10, Reach(20.0f));
    EXPECT_FALSE(b->gameObject().ActiveSelf());
    Frames(1, Step);
    ASSERT_TRUE(b->gameObject().ActiveSelf());
    // The requested reach was 20, but the wall's near face at z = 3.0 shortens it.
    EXPECT_NEAR(b->MaxDistance(), 3.0f, 1e-3f);
    EXPECT_EQ(b->PlayerWeaponType(), ItemType::Pistol);
    // Starts at 1 because the launch frame has already run. The cap of 200 ends the loop if the
    // bullet never stops.
    int frames = 1;
    while (b->InFlight() && frames < 200) {
        Frames(1, Step);
        ++frames;
    }
    EXPECT_FALSE(b->gameObject().ActiveSelf());
    // The distance is checked once per frame, so the bullet may overshoot by at most one step: 10
    // * 0.02 = 0.2, giving a range of 3.0 to 3.2.
    EXPECT_GE(b->DistanceTraveled(), 3.0f);
    EXPECT_LT(b->DistanceTraveled(), 3.0f + 10.0f * Step + 1e-4f);
    EXPECT_EQ(pool->QueuedCount(), 1u);
}

// Here the wall's contact stays on. Life steal is 50 %, so a hit for 10 would heal 5; an empty
// heal list therefore shows that the wall did not count as a hit. Forty frames are enough to reach
// the enemy at z = 6 if the wall let the bullet through.
TEST_F(BulletTest, ANonDamageableContactReturnsTheBulletWithoutDamageOrLifeSteal) {
    pool->Init(&bullets->transform(), 1, ItemType::Pistol);
    Box("Wall", "Obstacle", {0, 0, 3.5f}, {4, 4, 1});
    FakeDamageable* behind = Enemy("Behind", {0, 0, 6});
    Frames(1, Step);
    Bullet* b = Fire({0, 0, 10}, 10, Reach(20.0f), AdditionalAttributes(0.0f, 50.0f));
    Frames(40, Step);
    EXPECT_FALSE(b->InFlight());
    EXPECT_TRUE(behind->hits.empty());
    EXPECT_TRUE(shooter->heals.empty());
    EXPECT_LT(b->transform().Position().z, 3.5f);
    EXPECT_EQ(pool->QueuedCount(), 1u);
}

// A critical hit doubles 45 to 90, and life steal is taken from the doubled value: 10 % gives 9.
// Without the critical, 10 % of 45 is 4.5 and heals 5. A roll of 51 against a chance of 50 is a
// miss.
TEST_F(BulletTest, HitRuleCriticalBeforeLifeSteal) {
    struct Case {
        const char* name;
        AdditionalAttributes attributes;
        std::deque<int> rolls;
        int expectedDamage;
        bool critical;
        std::vector<int> heals;
        // Tells a roll that missed from a roll that never happened: with a chance of 0 the
        // scripted number must still be waiting.
        size_t rollsLeft;
    };
    const Case cases[] = {
        {"critical 90 with 10 % heals 9", {50.0f, 10.0f}, {0}, 90, true, {9}, 0},
        {"roll above the chance", {50.0f, 10.0f}, {51}, 45, false, {5}, 0},
        {"a chance of 0 never rolls", {0.0f, 0.0f}, {0}, 45, false, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pool->Init(&bullets->transform(), 1, ItemType::Shotgun);
        FakeDamageable* target = Enemy("Target", {0, 0, 3});
        Frames(1, Step);
        Random::ScriptInts(c.rolls);
        Bullet* b = Fire({0, 0, 10}, 45, Reach(20.0f), c.attributes);
        Frames(30, Step);
        ASSERT_EQ(target->hits.size(), 1u);
        EXPECT_EQ(target->hits[0].value, c.expectedDamage);
        EXPECT_EQ(target->hits[0].critical, c.critical);
        EXPECT_EQ(target->hits[0].bullet, static_cast<IBullet*>(b));
        EXPECT_EQ(shooter->heals, c.heals);
        EXPECT_EQ(Random::ScriptedIntsLeft(), c.rollsLeft);
        EXPECT_FALSE(b->InFlight());
        Random::ClearScript();
        // The shooter is shared by all cases, so its heals are cleared by hand, while each case
        // gets a fresh target with an empty hit list.
        shooter->heals.clear();
        scene->Destroy(&target->gameObject());
        Frames(1, Step);
    }
}

TEST_F(BulletTest, LifeStealWithoutAnOwnerHealthSkipsTheHeal) {
    pool->Init(&bullets->transform(), 1, ItemType::Pistol);
    FakeDamageable* target = Enemy("Target", {0, 0, 3});
    Frames(1, Step);
    // Fire always passes the shooter, so the shot is put together by hand to give it a null owner.
    // The life steal of 50 % would ask for a heal of 10; the damage must still arrive in full.
    auto* b = dynamic_cast<Bullet*>(pool->GetBullet());
    b->SetOwnerParameters(nullptr, AdditionalAttributes(0.0f, 50.0f));
    b->Activate(muzzle, {0, 0, 10}, 20, Reach(20.0f), false);
    Frames(30, Step);
    ASSERT_EQ(target->hits.size(), 1u);
    EXPECT_EQ(target->hits[0].value, 20);
}

TEST_F(BulletTest, TwoContactsInOneStepGiveOneHitAndOneReturn) {
    pool->Init(&bullets->transform(), 1, ItemType::Pistol);
    // The boxes are 1 wide and overlap between x = -0.2 and 0.2, so a bullet flying along x = 0
    // meets both front faces, at z = 2.5, in the same step.
    FakeDamageable* a = Enemy("A", {-0.3f, 0, 3});
    FakeDamageable* c = Enemy("B", {0.3f, 0, 3});
    Frames(1, Step);
    Bullet* b = Fire({0, 0, 10}, 10, Reach(20.0f));
    Frames(30, Step);
    // Which of the two is hit is left open; only the sum is fixed.
    EXPECT_EQ(a->hits.size() + c->hits.size(), 1u);
    EXPECT_EQ(pool->QueuedCount(), 1u);
    // A second return after the contact changes nothing either.
    b->ReturnToFactory();
    EXPECT_EQ(pool->QueuedCount(), 1u);
}

TEST_F(BulletTest, AnEmptyPoolGrowsByOnePerShotWithAWarningAndStaysFirstInFirstOut) {
    pool->Init(&bullets->transform(), 2, ItemType::Pistol);
    IBullet* first = pool->GetBullet();
    IBullet* second = pool->GetBullet();
    // Taking the last prepared bullet is still silent; the warning belongs to the request that
    // finds the queue empty.
    EXPECT_FALSE(Log::Contains(LogLevel::Warning, "Пул патронов пуст"));
    IBullet* third = pool->GetBullet();
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Пул патронов пуст. Создаем новую пулю."));
    EXPECT_EQ(pool->CreatedCount(), 3u);
    EXPECT_EQ(pool->QueuedCount(), 0u);
    // This order differs from both the creation order and its reverse, so the checks below can
    // only pass for a first-in, first-out queue.
    for (IBullet* b : {third, first, second}) pool->ReturnBulletToPool(b);
    EXPECT_EQ(pool->GetBullet(), third);
    EXPECT_EQ(pool->GetBullet(), first);
    EXPECT_EQ(pool->GetBullet(), second);
    EXPECT_EQ(pool->CreatedCount(), 3u);
}

TEST_F(BulletTest, DestroyingTheWeaponDestroysItsBulletsInFlight) {
    GameObject* go = scene->Instantiate("Weapon/Rifle1");
    auto* w = go->GetComponent<Weapon>();
    w->InitForPlayer(&bullets->transform(), nullptr, Rarity::White, 0.0f, AdditionalAttributes(), ItemType::Rifle);
    Frames(30, Step);
    w->Shooting({0, 0, 10});
    Frames(2, Step);
    // Taken before the destruction, because the factory goes away with the weapon. Handles turn
    // false once their object is gone, which raw pointers could not show.
    std::vector<Handle<IBullet>> made = w->GetBulletFactory()->CreatedBullets();
    ASSERT_EQ(made.size(), 18u);
    scene->Destroy(go);
    Frames(1, Step);
    for (auto& h : made) EXPECT_FALSE(h);
    // The bullets hang under the separate bullets root, not under the weapon, so destroying the
    // weapon's own hierarchy would not remove them by itself.
    EXPECT_EQ(bullets->transform().ChildCount(), 0);
}
