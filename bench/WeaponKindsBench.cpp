// Weapon kinds and area projectiles: one shot, burst tick, blast, strike, beam and casing throw,
// on the shipped templates with ten damageable targets.
#include <benchmark/benchmark.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "Battle/Bullets/Bullet.h"
#include "Battle/Bullets/BulletFactory.h"
#include "Battle/Bullets/BulletGrenade.h"
#include "Battle/Bullets/BulletLaser.h"
#include "Battle/Bullets/BulletMelee.h"
#include "Battle/Bullets/IDamageable.h"
#include "Battle/Weapons/Rifle.h"
#include "Battle/Weapons/Shell.h"
#include "Battle/Weapons/ShellFactory.h"
#include "Battle/Weapons/Weapon.h"
#include "Battle/Weapons/WeaponEffectTemplates.h"
#include "Battle/Weapons/WeaponTemplates.h"
#include "ObjectPooler.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"

using namespace engine;

// One burst shot outside the burst's timer.
class RifleBenchAccess {
public:
    static void Tick(Rifle& rifle, const glm::vec3& target) { rifle.BurstTick(target); }
};

namespace {

// A target that only adds up the damage it takes. It never dies or disables itself, so the ten
// targets are still there after any number of hits.
struct Dummy : Component, IDamageable {
    int taken = 0;
    glm::vec3 Position() const override { return transform().Position(); }
    void Heal(int) override {}
    void TakeDamage(int value, bool, IBullet*) override { taken += value; }
};

// Exposes the blast for timing.
struct BenchGrenade : BulletGrenade {
    void Blow(const glm::vec3& p) { Explode(p); }
};

// The world shared by these benchmarks, built anew for each one with time reset and a fixed random
// seed. The order in the constructor matters: layers are loaded before they are looked up by name,
// and the scene is made current before templates are registered and objects created. The
// destructor puts the default layers back, because the layer table is not part of the scene.
struct Arena {
    std::unique_ptr<Scene> scene;
    // Parent for the projectiles and casings of the weapons and factories. The scene owns the
    // object, so the pointer is good only while the scene lives.
    GameObject* bullets = nullptr;
    glm::vec3 target{0.0f, 1.0f, 6.0f};

    Arena() {
        std::ifstream in(std::string(GAME_DATA_DIR) + "/physics_layers.json");
        PhysicsLayers::LoadFromJson(nlohmann::json::parse(in));
        Time::Reset();
        Random::InitState(5);
        scene = std::make_unique<Scene>();
        scene->MakeCurrent();
        WeaponTemplates::Register(GAME_DATA_DIR);
        GameObject* root = scene->CreateGameObject("Root");
        // The root stays inactive until the pooler is complete, so whatever runs on activation
        // finds its pools already set up.
        root->SetActive(false);
        WeaponEffectTemplates::CreatePooler(*scene, &root->transform(), std::string(GAME_DATA_DIR) + "/pools.json");
        root->SetActive(true);
        bullets = scene->CreateGameObject("Bullets");
        // Ten targets around the aim point, and ten walls beside the beam's path.
        for (int i = 0; i < 10; ++i) {
            GameObject* go = scene->CreateGameObject("Target");
            go->SetLayer(PhysicsLayers::NameToLayer("EnemyDamageable"));
            // Five columns from x = -0.6 to 0.6 in two rows at z = 5.0 and 5.5; target 7 is column
            // 2, row 1, at (0, 0, 5.5).
            go->transform().SetPosition({float(i % 5) * 0.3f - 0.6f, 0.0f, 5.0f + float(i / 5) * 0.5f});
            auto* box = go->AddComponent<BoxCollider>();
            box->SetSize({0.6f, 2.0f, 0.6f});
            // Raising the box by half its height puts it between y = 0 and y = 2, so the aim
            // height of 1 passes through its middle.
            box->SetCenter({0, 1, 0});
            go->AddComponent<Dummy>();
            GameObject* wall = scene->CreateGameObject("Wall");
            wall->SetLayer(PhysicsLayers::NameToLayer("Obstacle"));
            // The walls run from (-3.0, 2.0) to (-2.1, 4.7) in x and z, to the left of the line x
            // = 0 along which the shots go.
            wall->transform().SetPosition({-3.0f + float(i) * 0.1f, 1.0f, 2.0f + float(i) * 0.3f});
            wall->AddComponent<BoxCollider>()->SetSize({0.1f, 2.0f, 0.1f});
        }
        // Colliders were placed through their transforms, so physics is told the new positions
        // before anything queries them.
        Physics::SyncTransforms();
        scene->Step(1.0f / 60.0f);
    }
    ~Arena() { PhysicsLayers::ResetDefaults(); }

    // Makes a weapon that can fire on every call, unless gateShut keeps the fire rate it was
    // initialised with. The name must be that of a template with a Weapon on its root, since the
    // component is used unchecked.
    Weapon* Make(const char* name, bool gateShut = false) {
        GameObject* go = scene->Instantiate(name);
        auto* w = go->GetComponent<Weapon>();
        // With both delays at zero, neither the attack animation nor the hit delay puts time
        // between the call and the shot.
        w->_attackAnimationTime = 0.0f;
        w->_attackHitDelay = 0.0f;
        w->InitForPlayer(&bullets->transform(), nullptr, Rarity::White, 0.0f, {}, ItemType::Pistol);
        // Must follow InitForPlayer, because working out the characteristics sets the fire rate
        // again. The const_cast changes this weapon's values in place, since the accessor gives
        // only a const reference.
        if (!gateShut) const_cast<WeaponData::RarityCharacteristics&>(w->Characteristics()).fireRate = 0.0f;
        return w;
    }
    // Launches what was asked for and puts every projectile back, so pools never grow. Callers
    // settle before the magazine runs dry: a reload would shut the weapon for seconds.
    void Settle(Weapon* w) {
        scene->Step(1.0f / 60.0f);
        // The cast gives null for an empty handle or a projectile that is no Bullet, and both are
        // passed over. InFlight keeps a bullet that is already back from being returned twice.
        for (const auto& h : w->GetBulletFactory()->CreatedBullets())
            if (auto* b = dynamic_cast<Bullet*>(h.Get()); b && b->InFlight()) b->ReturnToFactory();
        // A full magazine again, with the gate kept open.
        w->CalculateCharacteristics(Rarity::White, 0.0f, 0);
        // The calculation above has just restored the normal fire rate, so the zero must be
        // written again or the next calls would be refused.
        const_cast<WeaponData::RarityCharacteristics&>(w->Characteristics()).fireRate = 0.0f;
    }
};

// The weapon keeps its normal fire rate and no frame is stepped in the loop, so this measures the
// cost of a refused call.
void BM_ShootingWithTheGateShut(benchmark::State& state) {
    Arena a;
    Weapon* w = a.Make("Weapon/Pistol1", true);
    for (auto _ : state) w->Shooting(a.target);
}
BENCHMARK(BM_ShootingWithTheGateShut);

// Shots is the number of calls between two settlings and must not exceed what the magazine allows.
// With 7, the scene is settled after calls 7, 14, 21 and so on, outside the timing.
template <int Shots>
void Fire(benchmark::State& state, const char* name) {
    Arena a;
    Weapon* w = a.Make(name);
    int n = 0;
    long long shots = 0;
    w->OnShoot.AddListener([&shots] { ++shots; });
    for (auto _ : state) {
        w->Shooting(a.target);
        if (++n % Shots == 0) {
            state.PauseTiming();
            a.Settle(w);
            state.ResumeTiming();
        }
    }
    // One OnShoot per call gives 1.0. A lower figure means that some timed calls were refused, so
    // the time is no longer that of a shot. The max avoids dividing by zero.
    state.counters["shots"] = double(shots) / double(std::max(n, 1));
}

void BM_PistolShot(benchmark::State& state) { Fire<7>(state, "Weapon/Pistol1"); }
BENCHMARK(BM_PistolShot);
void BM_ShotgunAttack(benchmark::State& state) { Fire<2>(state, "Weapon/Shotgun1"); }
BENCHMARK(BM_ShotgunAttack);

// One tick of the shipped rifle's burst: the checks, the round spent, OnShoot, the bullet request,
// the casing and the flash. The burst is started (with its one shot sound) and completed by the
// tick after the last, outside the timing.
void BM_RifleBurstTick(benchmark::State& state) {
    Arena a;
    auto* rifle = dynamic_cast<Rifle*>(a.Make("Weapon/Rifle1"));
    if (!rifle) {
        state.SkipWithError("Weapon/Rifle1 is no Rifle");
        return;
    }
    rifle->IsCanShooting = true;
    // Longer bursts than the shipped 3 (a tick does the same work) spread the untimed set-up thinner;
    // 15 stays within the magazine of 18 and the pool made ahead.
    rifle->_maxShotsFired = 15;
    long long shots = 0;
    rifle->OnShoot.AddListener([&shots] { ++shots; });
    // Starts the burst before the first timed tick; the loop does the same again after each
    // settling.
    rifle->AttackHitDelay(a.target);
    int n = 0;
    for (auto _ : state) {
        RifleBenchAccess::Tick(*rifle, a.target);
        // Ticks 1 to 15 are timed and fire. The 16th runs in the pause and closes the burst, after
        // which the magazine is refilled and a new burst begun. Settling must come between the two
        // bursts, or the second would start on a nearly empty magazine.
        if (++n % rifle->_maxShotsFired == 0) {
            state.PauseTiming();
            RifleBenchAccess::Tick(*rifle, a.target);  // the burst completes
            a.Settle(rifle);
            rifle->AttackHitDelay(a.target);
            state.ResumeTiming();
        }
    }
    state.counters["shots"] = double(shots) / double(std::max(n, 1));
}
BENCHMARK(BM_RifleBurstTick);

void BM_GrenadeBlastOnTenTargets(benchmark::State& state) {
    Arena a;
    GameObject* go = a.scene->CreateGameObject("Grenade");
    go->SetLayer(PhysicsLayers::NameToLayer("BulletPlayer"));
    auto* g = go->AddComponent<BenchGrenade>();
    g->Initialize(nullptr, ItemType::Grenade);
    // The farthest target stands about 0.8 from the blast point on the ground plane, so a radius
    // of 3 takes in all ten.
    g->explosionRadius = 3.0f;
    // The blast is called directly on one grenade that is never launched, so neither flight nor
    // pooling is in the time.
    for (auto _ : state) g->Blow({0.0f, 0.5f, 5.5f});
}
BENCHMARK(BM_GrenadeBlastOnTenTargets);

void BM_MeleeStrike(benchmark::State& state) {
    Arena a;
    GameObject* go = a.scene->CreateGameObject("Strike");
    go->SetLayer(PhysicsLayers::NameToLayer("BulletPlayer"));
    auto* m = go->AddComponent<BulletMelee>();
    m->Initialize(nullptr, ItemType::Head);
    WeaponData::RarityCharacteristics c;
    // The same strike object is activated again in every pass, at the front row of targets, and no
    // frame is stepped in between.
    for (auto _ : state) m->Activate({0.0f, 1.0f, 5.0f}, 18, 1.0f, c);
}
BENCHMARK(BM_MeleeStrike);

void BM_LaserOverTenTargetsWithWallRays(benchmark::State& state) {
    Arena a;
    GameObject* go = a.scene->CreateGameObject("Laser");
    go->SetLayer(PhysicsLayers::NameToLayer("BulletPlayer"));
    auto* l = go->AddComponent<BulletLaser>();
    l->Initialize(nullptr, ItemType::Head);
    GameObject* muzzle = a.scene->CreateGameObject("Muzzle");
    // At height 1 the muzzle is level with the target, so the beam runs straight along z through
    // both rows.
    muzzle->transform().SetPosition({0.0f, 1.0f, 0.0f});
    WeaponData::RarityCharacteristics c;
    for (auto _ : state) l->Activate(&muzzle->transform(), a.target, 20, 12.0f, 3.0f, c);
}
BENCHMARK(BM_LaserOverTenTargetsWithWallRays);

void BM_CasingThrow(benchmark::State& state) {
    Arena a;
    GameObject* go = a.scene->CreateGameObject("Gun");
    auto* f = go->AddComponent<ShellFactory>();
    // The prefab name is set before Init, as with the other factories here.
    f->_shellPrefab = "Shell/Casing";
    f->Init(&a.bullets->transform());
    // No frame is stepped, so the time covers taking a casing and throwing it, not its fall.
    for (auto _ : state) f->GetShell()->Activate({0.0f, 1.0f, 0.0f}, a.target, 10.0f, Sound::PistolSurface, false);
}
BENCHMARK(BM_CasingThrow);

void BM_TenGrenadesInFlightOneFrame(benchmark::State& state) {
    Arena a;
    Weapon* w = a.Make("Weapon/Grenade1");
    std::vector<BulletGrenade*> flying;
    for (const auto& h : w->GetBulletFactory()->CreatedBullets()) flying.push_back(dynamic_cast<BulletGrenade*>(h.Get()));
    while (flying.size() < 10) flying.push_back(dynamic_cast<BulletGrenade*>(w->GetBulletFactory()->GetBullet()));
    for (BulletGrenade* g : flying)
        g->Activate(w->BulletSpawn(), a.target, 10, w->Characteristics(), 2.5f, 1.0e6f, engine::AnimationCurve());
    // The frame right after the launch is left out, so that the loop times grenades already on
    // their way.
    a.scene->Step(1.0f / 60.0f);
    // Steps the whole arena, so the figure includes the targets, walls and weapon as well as the
    // grenades.
    for (auto _ : state) a.scene->Step(1.0f / 60.0f);
}
BENCHMARK(BM_TenGrenadesInFlightOneFrame);

}  // namespace

namespace {

// One 0.02 s frame (one fixed step) of a busy sub-area: 50 straight bullets, 6 grenades and 2 rockets
// in flight, 32 casings lying on the floor.
void BM_StepWithProjectilesAndCasings(benchmark::State& state) {
    Arena a;
    GameObject* floor = a.scene->CreateGameObject("Floor");
    floor->SetLayer(PhysicsLayers::NameToLayer("Obstacle"));
    // The floor is 1 thick and centred at -0.5, which puts its upper face at y = 0.
    floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<BoxCollider>()->SetSize({80.0f, 1.0f, 80.0f});
    GameObject* muzzle = a.scene->CreateGameObject("Muzzle");
    // Starting at z = -30 and aiming at z = 30 gives the bullets a path of 60 along the floor,
    // which itself reaches from -40 to 40.
    muzzle->transform().SetPosition({0.0f, 1.0f, -30.0f});
    WeaponData::RarityCharacteristics c;
    c.range = 60.0f;
    c.bulletSpeed = 0.5f;  // slow enough to stay in the air for the whole run
    c.bulletMaxDistance = 120.0f;
    GameObject* pools = a.scene->CreateGameObject("Pools");
    auto* straight = pools->AddComponent<BulletFactory>();
    straight->_bulletPrefab = "Bullet/Player";
    // Each factory is asked for as many projectiles as are then taken from it, so one launch each
    // uses up the 50, 6 and 2.
    straight->Init(&a.bullets->transform(), 50, ItemType::Pistol);
    // The aim points run from x = -25 to x = 24, so the bullets fan out instead of sharing one
    // line.
    for (int i = 0; i < 50; ++i)
        dynamic_cast<Bullet*>(straight->GetBullet())
            ->Activate(&muzzle->transform(), {float(i) - 25.0f, 1.0f, 30.0f}, 10, c, false);
    GameObject* lobbed = a.scene->CreateGameObject("Lobbed");
    auto* grenades = lobbed->AddComponent<BulletFactory>();
    grenades->_bulletPrefab = "Bullet/GrenadePlayer";
    grenades->Init(&a.bullets->transform(), 6, ItemType::Grenade);
    for (int i = 0; i < 6; ++i)
        dynamic_cast<BulletGrenade*>(grenades->GetBullet())
            ->Activate(&muzzle->transform(), {float(i) * 2.0f, 1.0f, 0.0f}, 10, c, 2.5f, 1.0e6f, engine::AnimationCurve());
    GameObject* rockets = a.scene->CreateGameObject("Rockets");
    auto* rocketPool = rockets->AddComponent<BulletFactory>();
    rocketPool->_bulletPrefab = "Bullet/RocketEnemy";
    rocketPool->Init(&a.bullets->transform(), 2, ItemType::Head);
    // Rockets are launched through the grenade type, so their prefab must carry a BulletGrenade or
    // a class derived from it.
    for (int i = 0; i < 2; ++i)
        dynamic_cast<BulletGrenade*>(rocketPool->GetBullet())
            ->Activate(&muzzle->transform(), {float(i) * 3.0f, 1.0f, 5.0f}, 10, c, 2.0f, 1.0e6f, engine::AnimationCurve());
    GameObject* guns = a.scene->CreateGameObject("Guns");
    auto* ring = guns->AddComponent<ShellFactory>();
    ring->_shellPrefab = "Shell/Casing";
    // Set before Init and equal to the number of throws below, so every casing is thrown once and
    // none has to be reused.
    ring->_initialShellCount = 32;
    ring->Init(&a.bullets->transform());
    // Eight columns and four rows, one unit apart: casing 13 is column 5, row 1, and starts at (1,
    // 1, -19).
    for (int i = 0; i < 32; ++i)
        ring->GetShell()->Activate({float(i % 8) - 4.0f, 1.0f, float(i / 8) - 20.0f}, {0.0f, 1.0f, 10.0f}, 3.0f,
                                   Sound::PistolSurface, false);
    // 250 steps of 0.02 s make 5 s of game time, during which the projectiles fly on too. Without
    // them the first timed frames would include casings still falling.
    for (int i = 0; i < 250; ++i) a.scene->Step(0.02f);  // the casings settle
    for (auto _ : state) a.scene->Step(0.02f);
}
BENCHMARK(BM_StepWithProjectilesAndCasings);

}  // namespace
