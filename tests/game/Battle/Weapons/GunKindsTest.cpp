// The straight-bullet kinds: the pistol, the burst rifle, the shotgun and the sniper rifle.
#include "Battle/Weapons/Pistol.h"
#include "Battle/Weapons/Rifle.h"
#include "Battle/Weapons/Shotgun.h"
#include "Battle/Weapons/SniperRifle.h"
#include "WeaponKindFixture.h"

using namespace engine;

namespace {

// The muzzle of a weapon from Make sits at (0, 1, 0), so this target is level with it, 10 units
// along +z and exactly at the default range.
const glm::vec3 Ahead{0.0f, 1.0f, 10.0f};

class GunKindsTest : public WeaponKindFixture {};

// --- Rifle -------------------------------------------------------------------------------------

TEST_F(GunKindsTest, RifleBurstStopsWhenTheMagazineRunsDry) {
    // Two rounds are one short of a full burst of three, so only the empty magazine can end this
    // burst.
    auto* rifle = Make<Rifle>(Data(2), "Test/Bullet", 0.0f, 0.5f);
    InitPlayer(rifle);
    rifle->Shooting(Ahead);
    EXPECT_TRUE(rifle->BurstStarted());
    EXPECT_TRUE(shots.empty());  // the hit itself spends nothing
    EXPECT_EQ(rifle->CurrentAmmo(), 2);
    // 12 frames are 0.2 s, past the moment at 0.15 s when a third shot would have been due.
    Frames(12);
    ASSERT_EQ(shots.size(), 2u);
    // Burst shots come 0.05 s apart, which is 3 frames: 3/60 = 0.05 and 6/60 = 0.10. The times are
    // absolute game time, so they count on the clock starting at zero for the test.
    EXPECT_NEAR(shots[0], 0.05, 1e-4);
    EXPECT_NEAR(shots[1], 0.10, 1e-4);
    EXPECT_FALSE(rifle->BurstStarted());
    EXPECT_EQ(rifle->ShotsFired(), 0);
    EXPECT_EQ(rifle->CurrentAmmo(), 0);
}

TEST_F(GunKindsTest, RifleAttackSpendsUpToThreeRoundsWithOneOnShootEach) {
    auto* rifle = Make<Rifle>(Data(18), "Test/Bullet", 0.0f, 0.5f);
    InitPlayer(rifle);
    rifle->Shooting(Ahead);
    // 20 frames are about 0.33 s, enough for shots at 0.05, 0.10 and 0.15 s. Shooting was called
    // once, so no second burst can follow.
    Frames(20);
    EXPECT_EQ(shots.size(), 3u);
    EXPECT_EQ(rifle->CurrentAmmo(), 15);
    EXPECT_FALSE(rifle->BurstStarted());
}

TEST_F(GunKindsTest, RifleBurstEndsWhenTheHolderStopsOrTheAttackIsCancelled) {
    for (bool cancel : {false, true}) {
        // Every weapon from Make reports into the same list, so the shots of the previous round
        // have to go first.
        shots.clear();
        auto* rifle = Make<Rifle>(Data(18), "Test/Bullet", 0.0f, 0.5f);
        InitPlayer(rifle);
        rifle->Shooting(Ahead);
        Frames(3);  // the first burst shot at 0.05 s
        ASSERT_EQ(shots.size(), 1u);
        if (cancel)
            rifle->CancelAttack();
        else
            rifle->CantShooting();
        Frames(20);
        EXPECT_EQ(shots.size(), 1u) << "cancel " << cancel;
        // One round of 18 is gone: the burst pays for each shot as it is fired, so an interrupted
        // burst keeps the rounds it did not use.
        EXPECT_EQ(rifle->CurrentAmmo(), 17);
        EXPECT_FALSE(rifle->BurstStarted());
        scene->Destroy(&rifle->gameObject());
        Frames(1);
    }
}

// --- Shotgun -----------------------------------------------------------------------------------

TEST_F(GunKindsTest, ShotgunMakesTwoAttacksOfPelletsAheadAndGrowsOnlyPastThem) {
    // With no fire rate, hit delay or attack time, each Shooting call fires at once, so three
    // attacks fit into a single frame.
    auto* shotgun = Make<Shotgun>(Data(8), "Test/Bullet", 0.0f, 0.0f);
    InitPlayer(shotgun);
    BulletFactory* pool = shotgun->GetBulletFactory();
    // Two attacks of six pellets each.
    EXPECT_EQ(pool->CreatedCount(), 12u);
    shotgun->Shooting(Ahead);
    shotgun->Shooting(Ahead);
    EXPECT_EQ(pool->CreatedCount(), 12u);
    EXPECT_FALSE(Log::Contains(LogLevel::Warning, "Пул патронов пуст"));
    shotgun->Shooting(Ahead);
    // No pellet has come back within the frame, so the third attack needs six more: 12 + 6 = 18.
    EXPECT_EQ(pool->CreatedCount(), 18u);
    // An attack costs one round however many pellets it throws: 8 - 3 = 5.
    EXPECT_EQ(shotgun->CurrentAmmo(), 5);
    Frames(1);
    auto flying = ActiveBullets();
    ASSERT_EQ(flying.size(), 18u);
    for (Bullet* b : flying) EXPECT_EQ(b->BaseDamage(), shotgun->Damage());  // each pellet the full damage
}

TEST_F(GunKindsTest, ShotgunWithoutPelletsStillSpendsEjectsAndFlashes) {
    auto* shotgun = Make<Shotgun>(Data(8), "Test/Bullet", 0.0f, 0.0f, true);
    // The count must be changed before InitPlayer, since the pool is sized from it there: two
    // attacks of no pellets make no bullets.
    shotgun->_numPellets = 0;
    InitPlayer(shotgun);
    EXPECT_EQ(shotgun->GetBulletFactory()->CreatedCount(), 0u);
    EXPECT_TRUE(shotgun->GetShotgunBulletSpread(Ahead, 0, 1.0f).empty());
    // A negative count gives an empty list, just as zero does.
    EXPECT_TRUE(shotgun->GetShotgunBulletSpread(Ahead, -3, 1.0f).empty());
    shotgun->Shooting(Ahead);
    Frames(1);
    EXPECT_EQ(shotgun->CurrentAmmo(), 7);
    EXPECT_TRUE(ActiveBullets().empty());
    auto* ring = shotgun->gameObject().GetComponent<ShellFactory>();
    EXPECT_TRUE(ring->Shells()[0]->gameObject().ActiveSelf());
    // Make assigns no particle system, so the warning is the evidence that the shot reached its
    // muzzle flash step.
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Muzzle flash particle system is not assigned to Shotgun!"));
}

TEST_F(GunKindsTest, ShotgunDrawsListAnglesThenEachPelletsSpreadThenTheZOffsetsAtLaunch) {
    // The last argument opens the spread to 1; with the default of 0 the pellets could not be told
    // apart by direction.
    auto* shotgun = Make<Shotgun>(Data(8, 0.0f, 1.0f, 10.0f, 20, 1.0f), "Test/Bullet", 0.0f, 0.0f);
    InitPlayer(shotgun);
    // The script holds 6 + 12 + 6 = 24 draws in the order the code takes them. If that order
    // changes, each value lands in the wrong place and the directions below no longer match.
    std::deque<float> draws(6, 0.5f);  // the list's angles
    for (int i = 0; i < 6; ++i) {
        draws.push_back(float(i) / 8.0f);  // θ of pellet i: i × 45°
        draws.push_back(1.0f);             // r: the full spread
    }
    for (int i = 0; i < 6; ++i) draws.push_back(1.0f);  // z offsets: +0.1
    Random::ScriptFloats(draws);
    shotgun->Shooting(Ahead);
    // Firing takes the first 18 draws. The six z offsets wait for the launch, which happens in the
    // next frame.
    EXPECT_EQ(Random::ScriptedFloatsLeft(), 6u);
    Frames(1);
    EXPECT_EQ(Random::ScriptedFloatsLeft(), 0u);
    // The pool hands out its oldest bullets first, in the order the pellets were fired.
    const auto& created = shotgun->GetBulletFactory()->CreatedBullets();
    const glm::vec3 muzzle = shotgun->BulletSpawn()->Position();
    for (int i = 0; i < 6; ++i) {
        auto* b = dynamic_cast<Bullet*>(created[size_t(i)].Get());
        ASSERT_NE(b, nullptr);
        const float theta = glm::radians(45.0f * float(i));
        glm::vec3 start = muzzle + glm::vec3(0.0f, 0.0f, 0.1f);
        // The spread moves the aim point within the x-z plane around the target. Pellet 0 aims at
        // (1, 1, 10) and pellet 2, at 90°, at (0, 1, 11), both starting from (0, 1, 0.1).
        glm::vec3 aim = Ahead + glm::vec3(std::cos(theta), 0.0f, std::sin(theta));
        glm::vec3 expected = glm::normalize(aim - start);
        // The dot product of two unit vectors is 1 only when they point the same way, so this
        // compares directions with a small tolerance.
        EXPECT_NEAR(glm::dot(b->Direction(), expected), 1.0f, 1e-4f) << "pellet " << i;
    }
}

// --- Sniper rifle ------------------------------------------------------------------------------

TEST_F(GunKindsTest, SniperWithoutHitDelayShootsAtTheGivenTarget) {
    auto* sniper = Make<SniperRifle>(Data(5), "Test/Bullet", 0.0f, 0.6f);
    InitPlayer(sniper);
    // A target off the straight line ahead shows that the aim comes from the argument: from the
    // muzzle at (0, 1, 0) the direction is (4, 0, 6) normalized.
    sniper->Shooting({4.0f, 1.0f, 6.0f});
    EXPECT_EQ(sniper->CurrentAmmo(), 4);
    Frames(1);
    auto flying = ActiveBullets();
    ASSERT_EQ(flying.size(), 1u);
    glm::vec3 expected = glm::normalize(glm::vec3(4.0f, 1.0f, 6.0f) - sniper->BulletSpawn()->Position());
    EXPECT_NEAR(glm::dot(flying[0]->Direction(), expected), 1.0f, 1e-5f);
}

TEST_F(GunKindsTest, SniperShootsWhereTheTargetStandsWhenTheDelayEnds) {
    auto* sniper = Make<SniperRifle>(Data(5), "Test/Bullet", 0.4f, 1.0f);
    // Make leaves the aim line unset, so tests that look at it add one before InitPlayer.
    sniper->_lineRenderer = sniper->gameObject().AddComponent<LineRenderer>();
    InitPlayer(sniper);
    glm::vec3 target{-3.0f, 1.0f, 5.0f};
    // The delay of 0.4 s takes 24 frames, and the limit of 30 keeps a sniper that never fires from
    // looping forever. The loop stops at the shot, so the target keeps the position it was last
    // aimed at.
    for (int i = 0; i < 30 && shots.empty(); ++i) {
        target.x += 0.2f;
        sniper->Shooting(target);
        // Aiming is a state of its own and does not count as a started attack, even while the line
        // is shown.
        EXPECT_FALSE(sniper->IsStartedAttack());
        if (shots.empty()) {
            EXPECT_TRUE(sniper->LineShown());
        }
        Frames(1);
    }
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0], 0.4, 1e-3);
    EXPECT_FALSE(sniper->LineShown());  // hidden by the shot
    Frames(1);
    auto flying = ActiveBullets();
    ASSERT_EQ(flying.size(), 1u);
    // The expected direction uses the target's last position; a shot at the point where aiming
    // began would miss the tolerance.
    glm::vec3 expected = glm::normalize(target - sniper->BulletSpawn()->Position());
    EXPECT_NEAR(glm::dot(flying[0]->Direction(), expected), 1.0f, 1e-5f);
}

TEST_F(GunKindsTest, SniperDropsTheShotWhenTheHolderStopsOrTheAimIsCancelled) {
    for (bool cancel : {false, true}) {
        auto* sniper = Make<SniperRifle>(Data(5), "Test/Bullet", 0.4f, 1.0f);
        sniper->_lineRenderer = sniper->gameObject().AddComponent<LineRenderer>();
        InitPlayer(sniper);
        sniper->Shooting(Ahead);
        // 6 frames are 0.1 s, well inside the 0.4 s delay, so the sniper is still aiming when it
        // is stopped.
        Frames(6);
        if (cancel) {
            sniper->CancelAttack();
            EXPECT_FALSE(sniper->AimStarted());
        } else {
            sniper->CantShooting();
        }
        EXPECT_FALSE(sniper->LineShown());
        // Together with the first 6 frames this makes 1.1 s, beyond both the hit delay and the
        // attack time, so a shot that was only postponed would show up.
        Frames(60);
        EXPECT_TRUE(shots.empty());
        EXPECT_EQ(sniper->CurrentAmmo(), 5);
        EXPECT_TRUE(ActiveBullets().empty());
        scene->Destroy(&sniper->gameObject());
        Frames(1);
    }
}

TEST_F(GunKindsTest, SniperLineIsHiddenWhileReloadingAndAfterTheAttack) {
    auto* sniper = Make<SniperRifle>(Data(5, 0.0f, 1.0f), "Test/Bullet", 0.1f, 0.3f);
    sniper->_lineRenderer = sniper->gameObject().AddComponent<LineRenderer>();
    InitPlayer(sniper);
    sniper->Shooting(Ahead);
    EXPECT_TRUE(sniper->LineShown());
    // Point 1 is the far end of the line and lies on the target.
    EXPECT_EQ(sniper->_lineRenderer->GetPosition(1), Ahead);
    Frames(6);  // the shot at 0.1 s hides it
    EXPECT_FALSE(sniper->LineShown());
    sniper->Shooting(Ahead);  // aiming still: shown again until the attack ends
    EXPECT_TRUE(sniper->LineShown());
    // 6 + 18 frames are 0.4 s, past the attack time of 0.3 s, so the attack is over and takes the
    // line with it.
    Frames(18);
    EXPECT_FALSE(sniper->AimStarted());
    EXPECT_FALSE(sniper->LineShown());
    sniper->ForceReload();
    // Shooting during the reload must not bring the line back, although the holder keeps calling
    // it.
    sniper->Shooting(Ahead);
    EXPECT_FALSE(sniper->LineShown());
}

// --- Shared pieces -----------------------------------------------------------------------------

TEST_F(GunKindsTest, MissingMuzzleFlashWarnsAtEachShotAndTheShotGoesAhead) {
    auto* pistol = Make<Pistol>(Data(8), "Test/Bullet", 0.0f, 0.0f);
    InitPlayer(pistol);
    pistol->Shooting(Ahead);
    pistol->Shooting(Ahead);
    Frames(1);
    EXPECT_EQ(ActiveBullets().size(), 2u);
    int warnings = 0;
    // Entries are counted by their exact text, since a plain search could not tell one warning
    // from two.
    for (const auto& e : Log::Captured())
        if (e.message == "Muzzle flash particle system is not assigned to Pistol!") ++warnings;
    EXPECT_EQ(warnings, 2);
}

TEST_F(GunKindsTest, AProjectileOfAnotherKindLosesTheShotSilently) {
    // The pistol launches projectiles of type Bullet, and this template carries a BulletMelee
    // instead.
    auto* pistol = Make<Pistol>(Data(8), "Test/Melee", 0.0f, 0.0f);
    InitPlayer(pistol);
    Log::ClearCaptured();
    pistol->Shooting(Ahead);
    Frames(1);
    // The round is spent even though nothing flies: 8 - 1 = 7.
    EXPECT_EQ(pistol->CurrentAmmo(), 7);
    EXPECT_TRUE(ActiveBullets().empty());
}

}  // namespace
