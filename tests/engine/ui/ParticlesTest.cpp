/*
 * Steps particle systems frame by frame and checks how many particles live, how they look and
 * where they go. The first two tests use the particle system alone: play, stop and clear passing
 * from parent to child, then changes over a particle's life. The last one adds the interface
 * components, which fly a burst to a target rect. Frames are 1/60 s, so the frame counts are
 * chosen to land on a known side of the burst times and lifetimes.
 */
#include "support/UiFixture.h"

#include "engine/render/ParticleSystem.h"
#include "engine/ui/UIParticleAttractor.h"
#include "engine/ui/UIParticles.h"

using namespace engine;
using namespace engine::ui;

TEST_F(SceneFixture, BurstsLifetimeAndStopAndClearActOnChildrenToo) {
    auto* root = scene->CreateGameObject("Explosion");
    auto* ps = root->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->duration = 1.0f;
    ps->rateOverTime = 0.0f;
    // Pairs of time and count. Together they exceed maxParticles (12 + 3 = 15 against 14), so the
    // second burst comes out whole only because the first has died by then.
    ps->bursts = {{0.0f, 12}, {0.5f, 3}};
    ps->startLifetime = FloatRange(0.3f);
    ps->maxParticles = 14;
    auto* child = scene->CreateGameObject("Smoke", &root->transform())->AddComponent<ParticleSystem>();
    child->playOnAwake = false;
    child->rateOverTime = 60.0f;
    child->startLifetime = FloatRange(2.0f);
    Frames(1);
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();
    EXPECT_TRUE(child->IsPlaying());
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 12);
    Frames(20);  // 0.35 s: the first burst has died
    EXPECT_EQ(ps->ParticleCount(), 0);
    Frames(12);  // past 0.5 s: the second burst, capped by maxParticles only per living count
    EXPECT_EQ(ps->ParticleCount(), 3);
    // 33 frames at 60 a second give roughly 33 particles, none near the 2 s lifetime; 20 leaves
    // room for rounding.
    EXPECT_GT(child->ParticleCount(), 20);
    ps->Stop();
    EXPECT_FALSE(child->IsEmitting());
    int smoke = child->ParticleCount();
    Frames(1);
    EXPECT_EQ(child->ParticleCount(), smoke);  // stopped systems keep their particles alive
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_EQ(child->ParticleCount(), 0);
}

TEST_F(SceneFixture, ColourAndSizeChangeOverLifeAndScatterIsRepeatable) {
    auto make = [&](const char* name) {
        auto* ps = scene->CreateGameObject(name)->AddComponent<ParticleSystem>();
        // With no emission over time, the five particles from Emit are the only ones.
        ps->rateOverTime = 0.0f;
        ps->startLifetime = FloatRange(1.0f);
        ps->startSpeed = FloatRange(1.0f, 3.0f);
        ps->useColorOverLifetime = true;
        ps->colorOverLifetime = Gradient(Color(1, 1, 1, 1), Color(1, 0, 0, 0));
        ps->sizeOverLifetimeEnd = 0.0f;
        ps->Emit(5);
        return ps;
    };
    auto* a = make("A");
    auto* b = make("B");
    // 30 frames are 0.5 s, half the 1 s lifetime, so green and alpha, both running from 1 to 0,
    // stand at 0.5.
    Frames(30);
    ASSERT_EQ(a->ParticleCount(), 5);
    const Particle& p = a->Particles()[0];
    EXPECT_NEAR(p.color.g, 0.5f, 0.02f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.02f);
    EXPECT_NEAR(p.size, 0.5f, 0.02f);
    // Compared exactly: two systems with the same settings must draw the same random speeds, so a
    // random stream shared between them would fail here.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a->Particles()[i].position, b->Particles()[i].position);
}

TEST_F(UiFixture, AttractorPullsEveryParticleToTheTargetAndReportsEachArrival) {
    auto* counter = MakeImage("Money Counter", &canvas->gameObject(), {200, 420}, {80, 40});
    auto* burst = MakeImage("Coins", &canvas->gameObject(), {-100, -200}, {10, 10});
    auto* ps = burst->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->rateOverTime = 0.0f;
    ps->bursts = {{0.0f, 7}};
    ps->startLifetime = FloatRange(0.2f);  // shorter than the flight: the attractor keeps them alive
    ps->startSpeed = FloatRange(50.0f, 100.0f);
    burst->AddComponent<UIParticles>();
    auto* attractor = burst->AddComponent<UIParticleAttractor>();
    attractor->SetParticleSystem(ps);
    attractor->SetTarget(counter->GetComponent<RectTransform>());
    attractor->delay = 0.1f;
    // Delay and flight add up to 0.6 s, or 36 frames: the check after 20 frames finds all seven
    // still flying, past their own 0.2 s lifetime, and the one after 50 finds them all landed.
    attractor->duration = 0.5f;
    int arrivals = 0;
    attractor->onAttracted.AddListener([&] { ++arrivals; });
    Frames(1);
    burst->GetComponent<UIParticles>()->Play();
    Frames(20);
    EXPECT_EQ(arrivals, 0);
    EXPECT_EQ(ps->ParticleCount(), 7);
    Frames(30);
    EXPECT_EQ(arrivals, 7);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->drawnByInterface);
    // Extra frames show that an arrival is not reported twice.
    Frames(10);
    EXPECT_EQ(arrivals, 7);
}
