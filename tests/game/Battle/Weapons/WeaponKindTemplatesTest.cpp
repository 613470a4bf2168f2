// The shipped weapon templates with their kinds, the area projectiles, casings and effects, and
// how bad template data is taken.
#include <fstream>

#include <nlohmann/json.hpp>

#include "Battle/Bullets/Bullet.h"
#include "Battle/Bullets/BulletFactory.h"
#include "Battle/Bullets/BulletGrenade.h"
#include "Battle/Bullets/BulletLaser.h"
#include "Battle/Bullets/BulletMelee.h"
#include "Battle/Bullets/BulletRocket.h"
#include "Battle/Weapons/Grenade.h"
#include "Battle/Weapons/Melee.h"
#include "Battle/Weapons/Pistol.h"
#include "Battle/Weapons/Rifle.h"
#include "Battle/Weapons/Shell.h"
#include "Battle/Weapons/ShellFactory.h"
#include "Battle/Weapons/Shotgun.h"
#include "Battle/Weapons/SniperRifle.h"
#include "Battle/Weapons/Teleport.h"
#include "Battle/Weapons/WeaponEffectTemplates.h"
#include "Battle/Weapons/WeaponData.h"
#include "Battle/Weapons/WeaponTemplates.h"
#include "ObjectPooler.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/MeshRenderer.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// Loads the game's layer table before a test and puts the shared tables back afterwards. Layers
// and templates are registered through static calls, so a table left changed by one test would
// reach the next.
class WeaponKindTemplatesTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        std::ifstream in(std::string(GAME_DATA_DIR) + "/physics_layers.json");
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // layer names that were not loaded.
        ASSERT_TRUE(PhysicsLayers::LoadFromJson(nlohmann::json::parse(in)));
    }
    void TearDown() override {
        SceneFixture::TearDown();
        PhysicsLayers::ResetDefaults();
        WeaponTemplates::Register(GAME_DATA_DIR);  // later tests see the shipped templates
    }
    // Registers from a copy of the shipped data with one template's members replaced.
    void RegisterWith(const std::string& templateName, const nlohmann::json& members) {
        // Starts from the shipped file on every call, so replacements from an earlier call do not
        // pile up. Members not named in the argument keep their shipped values, and a template
        // name absent from the file would be added, since operator[] creates it.
        std::ifstream in(std::string(GAME_DATA_DIR) + "/weapons.json");
        nlohmann::json doc = nlohmann::json::parse(in);
        for (auto& [k, v] : members.items()) doc["templates"][templateName][k] = v;
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("weapon-kinds-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before Register reads it.
        std::ofstream(dir / "weapons.json") << doc.dump();
        // Register takes a single folder, so the unchanged prefab file has to sit beside the
        // edited weapons.
        std::filesystem::copy_file(std::string(GAME_DATA_DIR) + "/weapon_prefabs.json", dir / "weapon_prefabs.json",
                                   std::filesystem::copy_options::overwrite_existing);
        WeaponTemplates::Register(dir);
        // The tests instantiate templates after this folder is gone, so they also rely on Register
        // having read what it needs by now.
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

template <class T>
bool Is(GameObject* go) {
    // A null object gives false instead of a crash. The instances of this template are plain
    // functions, which lets the table below hold them as pointers.
    return go && go->GetComponent<T>() != nullptr;
}

TEST_F(WeaponKindTemplatesTest, EveryTemplateCarriesItsKindAndAPoolOfWhatItFires) {
    WeaponTemplates::Register(GAME_DATA_DIR);
    // The failure text is the last captured message. The empty check comes first because back() on
    // an empty list is undefined.
    EXPECT_FALSE(Log::Contains(LogLevel::Error, "")) << (Log::Captured().empty() ? "" : Log::Captured().back().message);
    GameObject* bullets = scene->CreateGameObject("Bullets");
    // Function pointers stand in for component types, so one loop can check rows that expect
    // different classes.
    struct Case {
        const char* name;
        bool (*kind)(GameObject*);
        bool (*projectile)(GameObject*);
        bool casings;
    };
    // The kind does not follow from the name: Weapon/Rifle2 is a SniperRifle, while Weapon/Rifle1
    // is a Rifle. The grenade and fist rows expect no casing ring.
    for (const Case& c : {Case{"Weapon/Pistol1", Is<Pistol>, Is<Bullet>, true}, Case{"Weapon/Pistol2", Is<Pistol>, Is<Bullet>, true},
                          Case{"Weapon/Shotgun1", Is<Shotgun>, Is<Bullet>, true}, Case{"Weapon/Shotgun2", Is<Shotgun>, Is<Bullet>, true},
                          Case{"Weapon/Rifle1", Is<Rifle>, Is<Bullet>, true}, Case{"Weapon/Rifle2", Is<SniperRifle>, Is<Bullet>, true},
                          Case{"Weapon/Grenade1", Is<Grenade>, Is<BulletGrenade>, false},
                          Case{"Weapon/Grenade2", Is<Grenade>, Is<BulletGrenade>, false},
                          Case{"Weapon/EnemyPistol", Is<Pistol>, Is<Bullet>, true}, Case{"Weapon/EnemyRifle", Is<Rifle>, Is<Bullet>, true},
                          Case{"Weapon/EnemyShotgun", Is<Shotgun>, Is<Bullet>, true},
                          Case{"Weapon/EnemySniper", Is<SniperRifle>, Is<Bullet>, true},
                          Case{"Weapon/EnemyGrenade", Is<Grenade>, Is<BulletGrenade>, false},
                          Case{"Weapon/EnemyFists", Is<Melee>, Is<BulletMelee>, false}}) {
        SCOPED_TRACE(c.name);
        GameObject* go = scene->Instantiate(c.name);
        ASSERT_NE(go, nullptr);
        EXPECT_TRUE(c.kind(go));
        auto* w = go->GetComponent<Weapon>();
        // Checked before the Init call because a weapon without data still initialises, as a
        // logged zero weapon, and the later failures would hide the cause.
        ASSERT_NE(w->_weaponData, nullptr);
        // The name alone decides which Init is called and which bullet layer is expected, so a new
        // enemy row needs "Enemy" in its name.
        const bool enemy = std::string(c.name).find("Enemy") != std::string::npos;
        if (enemy)
            w->InitForEnemy(&bullets->transform(), nullptr, Rarity::White, 1);
        else
            w->InitForPlayer(&bullets->transform(), nullptr, Rarity::White, 0.0f, {}, ItemType::Pistol);
        EXPECT_GT(w->MaxAmmo(), 0);
        BulletFactory* pool = w->GetBulletFactory();
        ASSERT_NE(pool, nullptr);
        // No shot has been fired yet: the pool must already hold a bullet after Init, and the next
        // line reads entry 0.
        ASSERT_FALSE(pool->CreatedBullets().empty());
        // The cast gives null for an entry that is not a component, and the assert after it stops
        // the test before the dereference.
        auto* projectile = dynamic_cast<Component*>(pool->CreatedBullets()[0].Get());
        ASSERT_NE(projectile, nullptr);
        EXPECT_TRUE(c.projectile(&projectile->gameObject()));
        const char* layer = enemy ? "BulletEnemy" : "BulletPlayer";
        EXPECT_EQ(projectile->gameObject().Layer(), PhysicsLayers::NameToLayer(layer));
        auto* ring = go->GetComponent<ShellFactory>();
        // Compares both ways, so a missing ring and an unwanted one both fail.
        EXPECT_EQ(ring != nullptr, c.casings);
        if (ring) {
            // Fatal on a wrong size, because the first casing is read below.
            ASSERT_EQ(ring->Shells().size(), 8u);
            EXPECT_EQ(ring->ShellForce(), 10);
            // 18 is the number of the "Shell" layer, which CasingsMeetOnlyObstacles confirms by
            // name.
            EXPECT_EQ(ring->Shells()[0]->gameObject().Layer(), 18);
        }
        const bool seen = go->GetComponentInChildren<MeshRenderer>(true) != nullptr;
        // The fists are the one row expected to have no mesh renderer.
        EXPECT_EQ(seen, std::string(c.name) != "Weapon/EnemyFists");
    }
    EXPECT_EQ(scene->Instantiate("Weapon/Shotgun1")->GetComponent<Shotgun>()->_numPellets, 6);
}

TEST_F(WeaponKindTemplatesTest, CasingsMeetOnlyObstacles) {
    const int shell = PhysicsLayers::NameToLayer("Shell");
    ASSERT_EQ(shell, 18);
    // Compares the whole mask with a single bit, so a casing that also met another layer would
    // fail here.
    EXPECT_EQ(PhysicsLayers::CollisionMask(shell), 1u << PhysicsLayers::NameToLayer("Obstacle"));
}

TEST_F(WeaponKindTemplatesTest, AreaProjectilesAreNeverMetByAnything) {
    WeaponTemplates::Register(GAME_DATA_DIR);
    for (const char* name : {"Bullet/GrenadePlayer", "Bullet/RocketEnemy", "Bullet/LaserEnemy", "Bullet/MeleeEnemy"}) {
        GameObject* go = scene->Instantiate(name);
        ASSERT_NE(go, nullptr) << name;
        // They find their targets by query; nothing can touch them.
        EXPECT_TRUE(go->GetComponentsInChildren<Collider>(true).empty()) << name;
    }
}

TEST_F(WeaponKindTemplatesTest, TheTeleportEffectRemovesItselfAfterASecond) {
    WeaponEffectTemplates::Register();
    // The handle turns false once the object is destroyed, so it can still be tested after the
    // removal, where a raw pointer would dangle.
    Handle<GameObject> effect(scene->Instantiate("Effect/Teleport"));
    ASSERT_TRUE(effect);
    // At the default frame length the effect must outlive frame 55 and be gone by frame 65.
    Frames(55);
    EXPECT_TRUE(effect);
    Frames(10);
    EXPECT_FALSE(effect);
}

TEST_F(WeaponKindTemplatesTest, ThePoolerReadsItsPoolsFromData) {
    GameObject* root = scene->CreateGameObject("Root");
    // The pooler is created under an inactive root, and its contents are read only after the root
    // is switched on.
    root->SetActive(false);
    ObjectPooler* pooler = WeaponEffectTemplates::CreatePooler(*scene, &root->transform(),
                                                               std::string(GAME_DATA_DIR) + "/pools.json");
    root->SetActive(true);
    EXPECT_EQ(pooler->PoolContents(ObjectPooler::ExplosionGrenade).size(), 6u);
    // A file that cannot be read still gives a pooler, with no pools and a logged error, so the
    // caller gets no null.
    ObjectPooler* none = WeaponEffectTemplates::CreatePooler(*scene, nullptr, "/nonexistent/pools.json");
    EXPECT_TRUE(none->pools.empty());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "pools.json"));
}

TEST_F(WeaponKindTemplatesTest, BadTemplateDataIsLoggedAndTakesTheDefaults) {
    struct Case {
        const char* templateName;
        nlohmann::json members;
        const char* logged;
    };
    // The nested braces build a JSON object: a list of pairs that start with a string is read as
    // keys and values.
    const std::vector<Case> cases = {
        {"Weapon/Pistol2", {{"kind", "Blaster"}}, "\"kind\" \"Blaster\" is not a weapon kind"},
        {"Weapon/Shotgun2", {{"numPellets", -2}}, "\"numPellets\""},
        {"Weapon/Rifle1", {{"burstFireRate", -1.0}}, "\"burstFireRate\""},
        {"Weapon/Grenade2", {{"explosionRadius", "big"}}, "\"explosionRadius\""},
        {"Weapon/Grenade2", {{"curve", "missing"}}, "no curve \"missing\""},
        {"Weapon/Grenade1", {{"bullet", "Bullet/Player"}}, "\"bullet\" \"Bullet/Player\" is a Bullet"},
        {"Weapon/Pistol1", {{"shellCount", 0}}, "empty casing ring"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        // Without this, a message from the previous row could satisfy the checks of the current
        // one.
        Log::ClearCaptured();
        RegisterWith(c.templateName, c.members);
        // A curve name that is not found is only a warning; the other rows are errors.
        EXPECT_TRUE(Log::Contains(c.members.contains("curve") ? LogLevel::Warning : LogLevel::Error, c.logged));
        EXPECT_TRUE(Log::Contains(c.members.contains("curve") ? LogLevel::Warning : LogLevel::Error, c.templateName));
        // Bad data must still leave a usable template: the object is created and carries a weapon.
        GameObject* go = scene->Instantiate(c.templateName);
        ASSERT_NE(go, nullptr);
        ASSERT_NE(go->GetComponent<Weapon>(), nullptr);
    }
    // The loop checked the messages; from here on the replacement values are checked. The unknown
    // kind "Blaster" becomes a Pistol.
    RegisterWith("Weapon/Pistol2", {{"kind", "Blaster"}});
    EXPECT_TRUE(Is<Pistol>(scene->Instantiate("Weapon/Pistol2")));
    RegisterWith("Weapon/Shotgun2", {{"numPellets", -2}});
    EXPECT_EQ(scene->Instantiate("Weapon/Shotgun2")->GetComponent<Shotgun>()->_numPellets, 6);
    // A number below zero is refused like the text "big" in the table, and the radius becomes 2.5.
    RegisterWith("Weapon/Grenade2", {{"explosionRadius", -3}});
    EXPECT_FLOAT_EQ(scene->Instantiate("Weapon/Grenade2")->GetComponent<Grenade>()->_explosionRadius, 2.5f);
}

}  // namespace

namespace {

TEST(WeaponDataRanges, ValuesNoWeaponCanUseAreLoggedAndReplaced) {
    Log::StartCapture();
    // Only fireRate, bulletSpeed and the damage values are usable as they stand; the force has its
    // minimum above its maximum.
    nlohmann::json model = nlohmann::json::parse(R"({"rarityCharacteristics": [{"rarity": "White", "range": -2,
        "maxAmmo": 0, "bulletSpeed": 10, "reloadTime": -1, "fireRate": 0.5, "maxSpreadAngle": -0.3,
        "bulletExplosionForce": {"minForce": 9, "maxForce": 3, "radius": 1, "upwardsMultiplier": 0},
        "baseDamage": 10, "damageModifierPerPower": 0.5}]})");
    auto data = WeaponData::FromJson(model, "broken", "test");
    ASSERT_EQ(data->rarityCharacteristics.size(), 1u);
    const auto& c = data->rarityCharacteristics[0];
    // The replacement depends on the member: 0 rounds become 1 and range -2 becomes 1, while the
    // negative reload time and spread become 0. The valid fireRate of 0.5 passes unchanged.
    EXPECT_EQ(c.maxAmmo, 1);
    EXPECT_FLOAT_EQ(c.range, 1.0f);
    EXPECT_FLOAT_EQ(c.reloadTime, 0.0f);
    EXPECT_FLOAT_EQ(c.maxSpreadAngle, 0.0f);
    EXPECT_FLOAT_EQ(c.fireRate, 0.5f);
    // The reversed pair 9 and 3 is exchanged, not clamped, so both numbers survive.
    EXPECT_FLOAT_EQ(c.bulletExplosionForce->minForce, 3.0f);
    EXPECT_FLOAT_EQ(c.bulletExplosionForce->maxForce, 9.0f);
    for (const char* key : {"\"maxAmmo\"", "\"range\"", "\"reloadTime\"", "\"maxSpreadAngle\"", "swapped"})
        EXPECT_TRUE(Log::Contains(LogLevel::Error, key)) << key;
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "broken"));
    Log::StopCapture();
}

}  // namespace
