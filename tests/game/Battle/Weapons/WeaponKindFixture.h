/*
 * Gives the weapon tests a common way to build, fire and observe a weapon. A test calls Make,
 * adjusts fields, then calls InitPlayer or InitEnemy, and after that fires and steps frames.
 * Projectiles and casings gather under the bullets object, where they can be searched, while each
 * shot puts its game time into shots and a TestTarget keeps what it was dealt. Layers have to be
 * loaded before a template is instantiated or a target made, since both look up layer numbers by
 * name. Layers, scripted random numbers and SharedData outlive a test, so TearDown resets them.
 */
#pragma once
// A scene with the game's physics layers, a bullet parent, test projectile and casing templates,
// damageable targets and weapons of any kind built by hand, stepped at 60 frames per second.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Battle/Bullets/Bullet.h"
#include "Battle/Bullets/BulletFactory.h"
#include "Battle/Bullets/BulletGrenade.h"
#include "Battle/Bullets/BulletLaser.h"
#include "Battle/Bullets/BulletMelee.h"
#include "Battle/Bullets/BulletRocket.h"
#include "Battle/Bullets/IDamageable.h"
#include "Battle/Weapons/Shell.h"
#include "Battle/Weapons/ShellFactory.h"
#include "Battle/Weapons/Weapon.h"
#include "SharedData.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "support/SceneFixture.h"

// A character's health as a projectile sees it: records hits and heals.
class TestTarget : public engine::Component, public IDamageable {
public:
    struct Hit {
        int value;
        bool critical;
        // Kept as a bare pointer that the record does not own; pooled projectiles are reused, so
        // it identifies the object and not one particular flight.
        IBullet* bullet;
    };
    std::vector<Hit> hits;
    std::vector<int> heals;
    glm::vec3 Position() const override { return transform().Position(); }
    void Heal(int value) override { heals.push_back(value); }
    void TakeDamage(int value, bool critical, IBullet* bullet) override { hits.push_back({value, critical, bullet}); }
    // Sums in a wider type than the single hits, so long runs of fire cannot overflow it.
    long long Total() const {
        long long t = 0;
        for (const Hit& h : hits) t += h.value;
        return t;
    }
};

class WeaponKindFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        std::ifstream in(std::string(GAME_DATA_DIR) + "/physics_layers.json");
        engine::PhysicsLayers::LoadFromJson(nlohmann::json::parse(in));
        RegisterTestTemplates();
        bullets = scene->CreateGameObject("Bullets");
        owner = scene->CreateGameObject("Owner");
        // The owner stands at the origin, right by the muzzle. Bullets on the BulletPlayer layer
        // do not meet PlayerDamageable, so they pass their own shooter.
        owner->SetLayer(engine::PhysicsLayers::NameToLayer("PlayerDamageable"));
        ownerCollider = owner->AddComponent<engine::BoxCollider>();
        ownerHealth = owner->AddComponent<TestTarget>();
    }
    void TearDown() override {
        // The base fixture goes first, so the shared settings are reset only after its own cleanup
        // has run with them.
        SceneFixture::TearDown();
        engine::Random::ClearScript();
        engine::PhysicsLayers::ResetDefaults();
        SharedData::ResetForTests();
    }

    static void RegisterTestTemplates() {
        using engine::GameObject;
        using engine::Scene;
        using engine::Transform;
        Scene::RegisterTemplate("Test/Bullet", [](Scene& s, Transform* parent) {
            GameObject* go = s.CreateGameObject("Bullet", parent);
            go->SetLayer(engine::PhysicsLayers::NameToLayer("BulletPlayer"));
            auto* body = go->AddComponent<engine::Rigidbody>();
            // A kinematic body without gravity is not moved by the physics engine, so its path is
            // left to the bullet's code. As a trigger, the collider reports contacts without
            // pushing anything.
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
            auto* c = go->AddComponent<engine::SphereCollider>();
            c->SetRadius(0.1f);
            c->SetIsTrigger(true);
            go->AddComponent<Bullet>();
            return go;
        });
        Scene::RegisterTemplate("Test/Grenade", [](Scene& s, Transform* parent) {
            GameObject* go = s.CreateGameObject("Grenade", parent);
            go->SetLayer(engine::PhysicsLayers::NameToLayer("BulletPlayer"));
            auto* g = go->AddComponent<BulletGrenade>();
            g->_trail = go->AddComponent<engine::TrailRenderer>();
            GameObject* ring = s.CreateGameObject("Ring", &go->transform());
            g->_radiusParticleSystem = ring->AddComponent<engine::ParticleSystem>();
            // The radius effect must stay still until the grenade starts it, so it may not play on
            // creation.
            g->_radiusParticleSystem->playOnAwake = false;
            return go;
        });
        Scene::RegisterTemplate("Test/Rocket", [](Scene& s, Transform* parent) {
            GameObject* go = s.CreateGameObject("Rocket", parent);
            go->SetLayer(engine::PhysicsLayers::NameToLayer("BulletEnemy"));
            auto* r = go->AddComponent<BulletRocket>();
            r->_trail = go->AddComponent<engine::TrailRenderer>();
            // The body is a child of its own, so turning it leaves the root and the marker as they
            // are.
            r->_rotator = &s.CreateGameObject("Body", &go->transform())->transform();
            GameObject* marker = s.CreateGameObject("Marker", &go->transform());
            r->_targetRadiusPointParticle = marker->AddComponent<engine::ParticleSystem>();
            r->_targetRadiusPointParticle->playOnAwake = false;
            // In world space, particles already emitted stay where they are while the rocket
            // carries the marker along.
            r->_targetRadiusPointParticle->simulationSpace = engine::SimulationSpace::World;
            return go;
        });
        Scene::RegisterTemplate("Test/Laser", [](Scene& s, Transform* parent) {
            GameObject* go = s.CreateGameObject("Laser", parent);
            go->SetLayer(engine::PhysicsLayers::NameToLayer("BulletPlayer"));
            go->AddComponent<BulletLaser>();
            return go;
        });
        Scene::RegisterTemplate("Test/Melee", [](Scene& s, Transform* parent) {
            GameObject* go = s.CreateGameObject("Melee", parent);
            go->SetLayer(engine::PhysicsLayers::NameToLayer("BulletPlayer"));
            go->AddComponent<BulletMelee>();
            return go;
        });
        Scene::RegisterTemplate("Test/Shell", [](Scene& s, Transform* parent) {
            GameObject* go = s.CreateGameObject("Shell", parent);
            int layer = engine::PhysicsLayers::NameToLayer("Shell");
            // A layer table without "Shell" gives a negative number, and the casing then keeps its
            // default layer.
            if (layer >= 0) go->SetLayer(layer);
            // Unlike the bullets, a casing has an ordinary body with gravity and a solid box, so
            // it falls, lands and bounces.
            auto* body = go->AddComponent<engine::Rigidbody>();
            body->SetMass(2.0f);
            go->AddComponent<engine::BoxCollider>()->SetSize({0.025f, 0.025f, 0.06f});
            go->AddComponent<Shell>()->_rigidbody = body;
            return go;
        });
    }

    // The defaults take timing and chance out of a test: no fire rate limit, no spread, and damage
    // that does not grow with power. A bullet at speed 30 covers the default range of 10 in a
    // third of a second.
    static std::shared_ptr<WeaponData> Data(int maxAmmo, float fireRate = 0.0f, float reloadTime = 1.0f,
                                            float range = 10.0f, int baseDamage = 20, float spread = 0.0f) {
        auto data = std::make_shared<WeaponData>();
        WeaponData::RarityCharacteristics c;
        c.rarity = Rarity::White;
        c.range = range;
        c.maxAmmo = maxAmmo;
        c.bulletSpeed = 30.0f;
        c.reloadTime = reloadTime;
        c.fireRate = fireRate;
        c.maxSpreadAngle = spread;
        c.bulletExplosionForce = std::make_shared<BulletExplosionForce>(2.0f, 4.0f, 1.0f, 0.2f);
        c.baseDamage = baseDamage;
        c.damageModifierPerPower = 0.0f;
        // White is the one rarity present, which is why InitPlayer and InitEnemy both ask for
        // White.
        data->rarityCharacteristics.push_back(c);
        return data;
    }

    // A weapon of kind T with a pool of `bullet` and, if asked, a ring of test casings. Not yet set up.
    template <class T>
    T* Make(std::shared_ptr<WeaponData> data, const std::string& bullet, float hitDelay, float attackTime,
            bool shells = false) {
        engine::GameObject* go = scene->CreateGameObject("Gun");
        go->transform().SetPosition({0.0f, 1.0f, 0.0f});
        // The factory, and the ring if wanted, go on before the weapon, so they are already there
        // when T is added.
        go->AddComponent<BulletFactory>()->_bulletPrefab = bullet;
        if (shells) go->AddComponent<ShellFactory>()->_shellPrefab = "Test/Shell";
        auto* w = go->AddComponent<T>();
        // The muzzle gets no offset of its own, so it sits at the gun's position, (0, 1, 0), until
        // the test moves the gun.
        w->_bulletSpawn = &scene->CreateGameObject("Muzzle", &go->transform())->transform();
        w->_weaponData = std::move(data);
        w->_layerAnimation = WeaponLayerAnimation::Handgun;
        w->_attackHitDelay = hitDelay;
        w->_attackAnimationTime = attackTime;
        // All weapons of a test write to the same list. The listener holds the fixture's this
        // pointer, so a weapon must not fire after the fixture is gone.
        w->OnShoot.AddListener([this] { shots.push_back(engine::Time::GameTime()); });
        return w;
    }

    void InitPlayer(Weapon* w, AdditionalAttributes attributes = {}) {
        // Every kind is set up as a Pistol item with zero power, so tests of different weapons
        // differ just in data and type.
        w->InitForPlayer(&bullets->transform(), ownerCollider, Rarity::White, 0.0f, attributes, ItemType::Pistol);
    }
    void InitEnemy(Weapon* w) { w->InitForEnemy(&bullets->transform(), ownerCollider, Rarity::White, 1); }

    TestTarget* Target(const glm::vec3& position, const char* layer = "EnemyDamageable") {
        engine::GameObject* go = scene->CreateGameObject("Target");
        go->SetLayer(engine::PhysicsLayers::NameToLayer(layer));
        go->transform().SetPosition(position);
        auto* box = go->AddComponent<engine::BoxCollider>();
        // The box is 2 high and centred 1 above the object, so the target stands on its position:
        // placed at y = 0 it reaches from 0 to 2.
        box->SetSize({0.6f, 2.0f, 0.6f});
        box->SetCenter({0.0f, 1.0f, 0.0f});
        return go->AddComponent<TestTarget>();
    }

    // Here the position is the centre of the box, unlike in Target. Obstacle is a layer that the
    // bullets of both sides meet.
    engine::GameObject* Wall(const glm::vec3& center, const glm::vec3& size) {
        engine::GameObject* go = scene->CreateGameObject("Wall");
        go->SetLayer(engine::PhysicsLayers::NameToLayer("Obstacle"));
        go->transform().SetPosition(center);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }

    // The straight bullets of the parent that are flying now.
    std::vector<Bullet*> ActiveBullets() const {
        std::vector<Bullet*> out;
        // Passing false skips inactive objects, so bullets waiting in the pool are not counted.
        for (Bullet* b : bullets->GetComponentsInChildren<Bullet>(false)) out.push_back(b);
        return out;
    }

    engine::GameObject* bullets = nullptr;
    engine::GameObject* owner = nullptr;
    engine::Collider* ownerCollider = nullptr;
    TestTarget* ownerHealth = nullptr;
    // Game time in seconds of each OnShoot call, in firing order, for all weapons made in the
    // test.
    std::vector<double> shots;
};
