// The area kinds and their projectiles: grenade, rocket launcher, laser and melee.
#include <climits>

#include "Battle/Weapons/Grenade.h"
#include "Battle/Weapons/Lasergun.h"
#include "Battle/Weapons/Melee.h"
#include "Battle/Weapons/RocketLaucher.h"
#include "ObjectPooler.h"
#include "game/Battle/Weapons/WeaponKindFixture.h"

using namespace engine;

namespace {

// Adds a pool of two blast effects to the weapon fixture, with helpers that follow a projectile
// from the throw until it is back in its pool.
class AreaBulletsTest : public WeaponKindFixture {
protected:
    void SetUp() override {
        WeaponKindFixture::SetUp();
        Scene::RegisterTemplate("Test/Blast", [](Scene& s, Transform* parent) { return s.CreateGameObject("Blast", parent); });
        GameObject* go = scene->CreateGameObject("Pooler");
        // The object stays inactive until the pools list is filled, so the pooler starts with it
        // complete.
        go->SetActive(false);
        pooler = go->AddComponent<ObjectPooler>();
        pooler->pools = {{ObjectPooler::ExplosionGrenade, "Test/Blast", 2}};
        go->SetActive(true);
    }

    // The default radius of 2.5 and flight of 1.75 s are the values of the longest throw; shorter
    // throws scale down from them. The damage is fixed at 30, and a hit delay of zero makes the
    // throw happen inside Shooting.
    Grenade* MakeGrenade(float range, float radius = 2.5f, float flight = 1.75f, int ammo = 3, float hitDelay = 0.0f) {
        auto* g = Make<Grenade>(Data(ammo, 0.0f, 1.0f, range, 30), "Test/Grenade", hitDelay, 0.6f);
        g->_explosionRadius = radius;
        g->_flightTime = flight;
        g->_model = scene->CreateGameObject("Model", &g->transform());
        return g;
    }
    // Looks among all the bullets the factory created, so it finds the projectile both in flight
    // and at rest.
    BulletGrenade* Pooled(Weapon* w, size_t i = 0) {
        return dynamic_cast<BulletGrenade*>(w->GetBulletFactory()->CreatedBullets()[i].Get());
    }
    // Steps until the projectile is back in its pool; the seconds it took.
    double FlyUntilBack(BulletBase* b, int maxFrames = 400) {
        // Measured in game time, so the result depends on the stepped frames and not on the
        // machine. The frame limit ends the loop if the projectile never comes back.
        double start = Time::GameTime();
        for (int i = 0; i < maxFrames && b->gameObject().ActiveSelf(); ++i) Frames(1);
        return Time::GameTime() - start;
    }
    bool BlastShown() const {
        for (GameObject* o : pooler->PoolContents(ObjectPooler::ExplosionGrenade))
            if (o->ActiveSelf()) return true;
        return false;
    }

    ObjectPooler* pooler = nullptr;
};

// --- Grenade -----------------------------------------------------------------------------------

TEST_F(AreaBulletsTest, GrenadeFlightAndRadiusGrowWithTheThrowAndItLandsOnTheTarget) {
    struct Case {
        float distance, flight, radius;
    };
    // The values grow from 3 units up to the range. At 6.5 the share is (6.5 - 3) / (10 - 3) =
    // 0.5, so the flight is 0.75 + 0.5 × 1 = 1.25 s and the radius 1 + 0.5 × 1.5 = 1.75. A throw
    // of 1 is held at the lower end and one of 30 at the upper.
    for (const Case& c : {Case{1.0f, 0.75f, 1.0f}, Case{6.5f, 1.25f, 1.75f}, Case{10.0f, 1.75f, 2.5f},
                          Case{30.0f, 1.75f, 2.5f}}) {
        auto* g = MakeGrenade(10.0f);
        InitPlayer(g);
        const glm::vec3 target = g->BulletSpawn()->Position() + glm::vec3(0.0f, 0.0f, c.distance);
        g->Shooting(target);
        BulletGrenade* b = Pooled(g);
        EXPECT_FLOAT_EQ(b->ExplosionRadius(), c.radius) << c.distance;
        double t = FlyUntilBack(b);
        // One and a half frames of tolerance, because the landing is only noticed at a whole
        // frame.
        EXPECT_NEAR(t, c.flight, 1.5 / 60.0) << c.distance;
        // The landing point is compared exactly: the grenade ends on the target itself, even at 30
        // units with a range of 10.
        EXPECT_EQ(b->transform().Position(), target) << c.distance;
        scene->Destroy(&g->gameObject());
        Frames(1);
    }
}

TEST_F(AreaBulletsTest, GrenadeWithARangeNotPastTheShortestThrowThrowsItsLongest) {
    // Ranges of 3 and 2 make the divisor, range minus 3, zero and negative. The throw is only 1
    // unit long, yet it gets the full radius and flight.
    for (float range : {3.0f, 2.0f}) {
        auto* g = MakeGrenade(range);
        InitPlayer(g);
        g->Shooting(g->BulletSpawn()->Position() + glm::vec3(1.0f, 0.0f, 0.0f));
        BulletGrenade* b = Pooled(g);
        EXPECT_FLOAT_EQ(b->ExplosionRadius(), 2.5f) << range;
        EXPECT_NEAR(FlyUntilBack(b), 1.75, 1.5 / 60.0) << range;
        scene->Destroy(&g->gameObject());
        Frames(1);
    }
}

TEST_F(AreaBulletsTest, GrenadeRaisesOnShootAtTheThrowAndHidesItsModelUntilTheReloadEnds) {
    auto* g = MakeGrenade(10.0f, 2.5f, 1.75f, 3, 0.3f);
    InitPlayer(g);
    g->Shooting({0.0f, 1.0f, 5.0f});
    // The event comes with the call itself, 0.3 s before the grenade leaves the hand.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(g->_model->ActiveSelf());
    // 20 frames are about 0.33 s, just past the hit delay; the model then hides and one of the
    // three rounds is spent.
    Frames(20);  // the hit at 0.3 s
    EXPECT_FALSE(g->_model->ActiveSelf());
    EXPECT_EQ(g->CurrentAmmo(), 2);
    Frames(60);  // rounds are left, yet the hand stays empty
    EXPECT_FALSE(g->_model->ActiveSelf());
    g->ForceReload();
    // 70 frames are about 1.17 s, long enough for the reload to end and bring back the model and
    // all three rounds.
    Frames(70);
    EXPECT_TRUE(g->_model->ActiveSelf());
    EXPECT_EQ(g->CurrentAmmo(), 3);
}

TEST_F(AreaBulletsTest, GrenadeBlastHitsTheTargetLayersOnceWithOneRollAndShowsTheBlast) {
    auto* g = MakeGrenade(10.0f);
    // A critical chance of 100 takes luck out of the test, and the 10 is the share of the damage
    // that heals the owner.
    InitPlayer(g, AdditionalAttributes(100.0f, 10.0f));
    TestTarget* a = Target({0.5f, 0.0f, 6.0f});
    TestTarget* b = Target({-0.5f, 0.0f, 6.5f});
    TestTarget* far = Target({6.0f, 0.0f, 6.0f});
    // It stands between the two struck targets, so only its layer can keep it from being hit.
    TestTarget* friendly = Target({0.0f, 0.0f, 6.2f}, "PlayerDamageable");
    g->Shooting({0.0f, 0.5f, 6.0f});
    FlyUntilBack(Pooled(g));
    ASSERT_EQ(a->hits.size(), 1u);
    ASSERT_EQ(b->hits.size(), 1u);
    EXPECT_EQ(a->hits[0].value, 60);  // critical: 2 × 30
    EXPECT_TRUE(a->hits[0].critical);
    EXPECT_TRUE(a->hits[0].bullet->IsExplosion());
    EXPECT_TRUE(far->hits.empty());
    EXPECT_TRUE(friendly->hits.empty());
    EXPECT_EQ(ownerHealth->heals, std::vector<int>{6});  // one heal for the blast: 10 % of 60
    EXPECT_TRUE(BlastShown());
}

TEST_F(AreaBulletsTest, BlastWithNoTargetStillHealsAndShowsItsEffect) {
    auto* g = MakeGrenade(10.0f);
    InitPlayer(g, AdditionalAttributes(0.0f, 50.0f));
    g->Shooting({0.0f, 1.0f, 4.0f});
    FlyUntilBack(Pooled(g));
    // The heal is half of the 30 damage, although nobody was hit.
    EXPECT_EQ(ownerHealth->heals, std::vector<int>{15});
    EXPECT_TRUE(BlastShown());
}

TEST_F(AreaBulletsTest, CancelledOrDestroyedGrenadesNeverBlast) {
    TestTarget* t = Target({0.0f, 0.0f, 5.0f});
    // Cancelled while the hit is pending: nothing is thrown and the round is kept.
    auto* g = MakeGrenade(10.0f, 2.5f, 1.75f, 3, 0.3f);
    InitPlayer(g);
    g->Shooting({0.0f, 1.0f, 5.0f});
    // Six frames are 0.1 s, well before the hit at 0.3 s.
    Frames(6);
    g->CancelAttack();
    // 2.5 s outlasts the delay plus the longest flight, 0.3 + 1.75 = 2.05 s, so a grenade thrown
    // despite the cancel would have landed by now.
    Frames(150);
    EXPECT_EQ(g->CurrentAmmo(), 3);
    EXPECT_FALSE(Pooled(g)->gameObject().ActiveSelf());
    EXPECT_TRUE(t->hits.empty());
    // Destroyed in flight, with its pool and the grenade in the air.
    g->Shooting({0.0f, 1.0f, 5.0f});
    // About 0.67 s: past the 0.3 s delay, and too early for even the shortest flight of 0.75 s to
    // have ended. The assertion below makes sure the grenade really is in the air.
    Frames(40);
    ASSERT_TRUE(Pooled(g)->InFlight());
    // The weapon and its bullets must not be touched after this, so only the target and the blast
    // pool are checked.
    scene->Destroy(&g->gameObject());
    Frames(150);
    EXPECT_TRUE(t->hits.empty());
    EXPECT_FALSE(BlastShown());
}

// --- Rocket ------------------------------------------------------------------------------------

TEST_F(AreaBulletsTest, RocketLeavesAFrameLaterWithTheLaunchersRadiusAndAMarkerBelowTheTarget) {
    // One throw is far inside the range of 10 and one far past it. Both keep the launcher's radius
    // of 2, as a rocket's blast does not scale with distance.
    for (float distance : {1.0f, 30.0f}) {
        auto* launcher = Make<RocketLaucher>(Data(3, 0.0f, 1.0f, 10.0f), "Test/Rocket", 0.0f, 0.5f);
        launcher->_explosionRadius = 2.0f;
        InitEnemy(launcher);
        auto* rocket = dynamic_cast<BulletRocket*>(launcher->GetBulletFactory()->CreatedBullets()[0].Get());
        const glm::vec3 target = launcher->BulletSpawn()->Position() + glm::vec3(0.0f, 0.0f, distance);
        launcher->Shooting(target);
        // Unlike the grenade with no delay, the rocket is still inactive when Shooting returns and
        // appears on the next frame.
        EXPECT_FALSE(rocket->gameObject().ActiveSelf());
        Frames(1);
        ASSERT_TRUE(rocket->gameObject().ActiveSelf());
        EXPECT_FLOAT_EQ(rocket->ExplosionRadius(), 2.0f);
        glm::vec3 marker = rocket->_targetRadiusPointParticle->transform().Position();
        EXPECT_NEAR(glm::distance(marker, target - glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
        // The marker's world scale equals the blast radius, whatever the scale of its parents.
        EXPECT_FLOAT_EQ(rocket->_targetRadiusPointParticle->transform().LossyScale().x, 2.0f);
        glm::vec3 before = rocket->transform().Position();
        Frames(3);
        glm::vec3 step = rocket->transform().Position() - before;
        ASSERT_GT(glm::length(step), 1e-4f);
        // The nose has to follow the path actually flown: a dot product above 0.9 allows about 26
        // degrees between them.
        EXPECT_GT(glm::dot(rocket->_rotator->Forward(), glm::normalize(step)), 0.9f);
        FlyUntilBack(rocket);
        EXPECT_EQ(rocket->transform().Position(), target);
        scene->Destroy(&launcher->gameObject());
        Frames(1);
    }
}

// --- Laser -------------------------------------------------------------------------------------

TEST_F(AreaBulletsTest, LaserHalvesTheDamageOfTargetsBehindAWallAfterTheCriticalRoll) {
    // The wall spans x from -1 to 0 at z = 2, so it covers the line to the left target and leaves
    // the right one in the open.
    Wall({-0.5f, 1.0f, 2.0f}, {1.0f, 2.0f, 0.2f});
    TestTarget* hidden = Target({-1.0f, 0.0f, 4.0f});
    TestTarget* open = Target({1.0f, 0.0f, 6.0f});
    struct Case {
        float crit;
        int hidden, open;
    };
    // The order of the steps shows in the numbers: 9 halves to 4 in whole numbers, and a critical
    // 18 halves to 9. Halving before doubling would give 8.
    for (const Case& c : {Case{0.0f, 4, 9}, Case{100.0f, 9, 18}}) {
        hidden->hits.clear();
        open->hits.clear();
        auto* laser = Make<Lasergun>(Data(3, 0.0f, 1.0f, 10.0f, 9), "Test/Laser", 0.0f, 0.0f);
        // Wide enough for one shot to reach both targets, at x = -1 and x = 1.
        laser->_widthLaser = 3.0f;
        InitPlayer(laser, AdditionalAttributes(c.crit, 0.0f));
        // The shot queries physics at once, without a frame in between, so the positions just set
        // have to be passed on first.
        Physics::SyncTransforms();
        laser->Shooting({0.0f, 1.0f, 8.0f});
        ASSERT_EQ(hidden->hits.size(), 1u);
        ASSERT_EQ(open->hits.size(), 1u);
        EXPECT_EQ(hidden->hits[0].value, c.hidden);
        EXPECT_EQ(open->hits[0].value, c.open);
        EXPECT_EQ(hidden->hits[0].critical, c.crit > 0.0f);
        // It waits in its queue, still active where the shot started.
        auto* beam = dynamic_cast<BulletLaser*>(laser->GetBulletFactory()->CreatedBullets()[0].Get());
        EXPECT_TRUE(beam->gameObject().ActiveSelf());
        // All three bullets are queued again as soon as Shooting returns, so the laser's bullet is
        // given back within the shot.
        EXPECT_EQ(laser->GetBulletFactory()->QueuedCount(), 3u);
        scene->Destroy(&laser->gameObject());
        Frames(1);
    }
}

TEST_F(AreaBulletsTest, AreaShotsFindAtMostTenTargets) {
    std::vector<TestTarget*> targets;
    // Twelve targets stand in line from z = 2 to z = 7.5, all within the shot, so the count of ten
    // comes from the limit and not from the distance.
    for (int i = 0; i < 12; ++i) targets.push_back(Target({0.0f, 0.0f, 2.0f + 0.5f * float(i)}));
    Physics::SyncTransforms();
    auto* laser = Make<Lasergun>(Data(3, 0.0f, 1.0f, 10.0f, 9), "Test/Laser", 0.0f, 0.0f);
    InitPlayer(laser);
    laser->Shooting({0.0f, 1.0f, 8.0f});
    int hit = 0;
    for (TestTarget* t : targets) hit += int(t->hits.size());
    EXPECT_EQ(hit, 10);
}

// --- Melee -------------------------------------------------------------------------------------

TEST_F(AreaBulletsTest, MeleeStrikeHitsEveryEnemyWithinItsRadiusAndNeverItsOwnSide) {
    TestTarget* near = Target({0.0f, 0.0f, 3.0f});
    TestTarget* edge = Target({0.0f, 0.0f, 4.2f});
    TestTarget* beyond = Target({0.0f, 0.0f, 5.0f});
    // Almost on the same spot as the near target, so distance cannot be what spares it.
    TestTarget* friendly = Target({0.3f, 0.0f, 3.0f}, "PlayerDamageable");
    Physics::SyncTransforms();
    auto* fists = Make<Melee>(Data(3, 0.0f, 1.0f, 1.6f, 18), "Test/Melee", 0.35f, 0.7f);
    InitPlayer(fists);
    fists->Shooting({0.0f, 1.0f, 3.5f});
    EXPECT_EQ(shots.size(), 1u);  // at the start of the swing
    // 25 frames are about 0.42 s, past the strike at 0.35 s.
    Frames(25);
    EXPECT_EQ(near->hits.size(), 1u);
    EXPECT_EQ(edge->hits.size(), 1u);  // its box reaches within 1 of the point
    EXPECT_TRUE(beyond->hits.empty());
    EXPECT_TRUE(friendly->hits.empty());
    EXPECT_EQ(near->hits[0].value, 18);
}

TEST_F(AreaBulletsTest, MeleeStrikeAfterTheHolderStoppedSpendsItsRoundAndHitsNothing) {
    TestTarget* near = Target({0.0f, 0.0f, 3.0f});
    Physics::SyncTransforms();
    auto* fists = Make<Melee>(Data(3, 0.0f, 1.0f, 1.6f, 18), "Test/Melee", 0.35f, 0.7f);
    InitPlayer(fists);
    fists->Shooting({0.0f, 1.0f, 3.0f});
    // Stops the holder after the swing has begun but before its strike. The round is still spent,
    // whereas CancelAttack on a pending grenade keeps it.
    fists->CantShooting();
    Frames(25);
    EXPECT_EQ(fists->CurrentAmmo(), 2);
    EXPECT_TRUE(near->hits.empty());
}

TEST_F(AreaBulletsTest, CriticalDoublingSaturatesAtTheIntLimit) {
    TestTarget* near = Target({0.0f, 0.0f, 3.0f});
    Physics::SyncTransforms();
    auto* fists = Make<Melee>(Data(3), "Test/Melee", 0.0f, 0.0f);
    InitPlayer(fists, AdditionalAttributes(100.0f, 0.0f));
    // The bullet is taken straight from the factory, bypassing Shooting, so that the test can
    // choose the damage it passes to Activate.
    auto* strike = dynamic_cast<BulletMelee*>(fists->GetBulletFactory()->GetBullet());
    ASSERT_NE(strike, nullptr);
    // The owner and the certain critical are set by hand, before Activate makes its roll.
    strike->SetOwnerParameters(ownerHealth, AdditionalAttributes(100.0f, 0.0f));
    // Doubling INT_MAX would overflow a signed int, which is undefined in C++. The hit has to stay
    // at INT_MAX and still count as critical.
    strike->Activate({0.0f, 1.0f, 3.0f}, INT_MAX, 1.0f, fists->Characteristics());
    ASSERT_EQ(near->hits.size(), 1u);
    EXPECT_EQ(near->hits[0].value, INT_MAX);
    EXPECT_TRUE(near->hits[0].critical);
}

}  // namespace
