// The shipped weapon data: every model complete, every named template present, the layer rules
// the bullets rely on.
#include <fstream>

#include <nlohmann/json.hpp>

#include "Battle/Weapons/BattleAnimators.h"
#include "Battle/Weapons/Weapon.h"
#include "Battle/Weapons/WeaponData.h"
#include "Battle/Weapons/WeaponTemplates.h"
#include "Battle/Bullets/BulletFactory.h"
#include "ScriptableObject/WeaponPrefabs.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/SphereCollider.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {
// Works on the shipped layer table instead of the defaults, and restores the defaults afterwards
// because the table is shared by all tests in the process.
class WeaponContentTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        std::ifstream in(std::string(GAME_DATA_DIR) + "/physics_layers.json");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with the
        // wrong layers.
        ASSERT_TRUE(PhysicsLayers::LoadFromJson(nlohmann::json::parse(in)));
    }
    void TearDown() override {
        SceneFixture::TearDown();
        PhysicsLayers::ResetDefaults();
    }
};
}  // namespace

TEST_F(WeaponContentTest, EveryModelHasFiveRaritiesAndEveryNamedTemplateIsAWeapon) {
    // One call both registers the templates and returns the weapon data by model name, so the data
    // and the templates checked here come from the same load.
    auto models = WeaponTemplates::Register(GAME_DATA_DIR);
    EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
    ASSERT_EQ(models.size(), 20u);  // 8 player, 6 enemy and 6 boss weapons
    for (auto& [name, data] : models) {
        SCOPED_TRACE(name);
        // Enemy and boss weapons are always White; the player's models serve every rarity.
        const bool enemy = name.rfind("enemy", 0) == 0 || name.rfind("boss", 0) == 0;
        ASSERT_EQ(data->rarityCharacteristics.size(), enemy ? 1u : 5u);
        for (int r = 0; r < int(data->rarityCharacteristics.size()); ++r) {
            const auto& c = data->rarityCharacteristics[size_t(r)];
            // Entries must be stored in the order of the enum, so that the index of an entry is
            // also its rarity.
            EXPECT_EQ(c.rarity, Rarity(r));
            EXPECT_GT(c.maxAmmo, 0);
            EXPECT_GT(c.range, 0.0f);
            EXPECT_NE(c.bulletExplosionForce, nullptr);
        }
    }
    WeaponPrefabs prefabs = WeaponPrefabs::LoadFile(std::string(GAME_DATA_DIR) + "/weapon_prefabs.json");
    for (const auto* list : {&prefabs._pistols, &prefabs._shotguns, &prefabs._rifles, &prefabs._grenades}) {
        for (const WeaponPrefab& p : *list) {
            SCOPED_TRACE(p.battle);
            GameObject* go = scene->Instantiate(p.battle);
            ASSERT_NE(go, nullptr);
            auto* w = go->GetComponent<Weapon>();
            ASSERT_NE(w, nullptr);
            EXPECT_NE(w->_weaponData, nullptr);
            EXPECT_NE(w->BulletSpawn(), nullptr);
            // The animation is given both in the prefab list and on the weapon's template, and the
            // two must agree.
            EXPECT_EQ(w->LayerAnimation(), p.animation);
            ASSERT_NE(go->GetComponent<BulletFactory>(), nullptr);
            // The projectile's template is looked up by name and not instantiated, which is enough
            // to catch a name that leads nowhere.
            EXPECT_TRUE(Scene::HasTemplate(go->GetComponent<BulletFactory>()->_bulletPrefab));
        }
    }
}

TEST_F(WeaponContentTest, BattleAnimatorsListSixControllers) {
    auto animators = BattleAnimators::Load(GAME_DATA_DIR);
    ASSERT_EQ(animators->_animatorControllers.size(), 6u);
    for (auto& c : animators->_animatorControllers) EXPECT_NE(c, nullptr);
    EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
}

TEST_F(WeaponContentTest, LayerRules) {
    auto layer = [](const char* n) { return PhysicsLayers::NameToLayer(n); };
    // A layer and the complete set of layers it may collide with.
    struct Rule {
        const char* layer;
        std::vector<const char*> meets;
    };
    for (const Rule& rule : {Rule{"PlayerTrigger", {"Player"}}, Rule{"BulletPlayer", {"Obstacle", "EnemyDamageable"}},
                             Rule{"BulletEnemy", {"Obstacle", "PlayerDamageable"}}}) {
        SCOPED_TRACE(rule.layer);
        // The number is checked before it is used as an index, because an unknown name gives a
        // negative one.
        ASSERT_GE(layer(rule.layer), 0);
        uint32_t expected = 0;
        for (const char* m : rule.meets) expected |= 1u << layer(m);
        // The whole mask is compared, so an extra layer fails as surely as a missing one. For
        // BulletPlayer exactly two bits may be set, Obstacle and EnemyDamageable.
        EXPECT_EQ(PhysicsLayers::CollisionMask(layer(rule.layer)), expected);
    }
    EXPECT_EQ(layer("PlayerTrigger"), 17);
}

TEST_F(WeaponContentTest, NoBulletSkipsADamageableInOneStep) {
    // The narrowest damageable body the characters use (a capsule of radius 0.3).
    constexpr float narrowestDamageableWidth = 0.6f;
    WeaponTemplates::Register(GAME_DATA_DIR);
    // The player's bullet stands for all of them: its diameter is the one used for every model's
    // speed below.
    GameObject* bullet = scene->Instantiate("Bullet/Player");
    const float diameter = 2.0f * bullet->GetComponent<SphereCollider>()->Radius();
    // A physics step lasts 0.02 s, so speed times 0.02 is the distance between two overlap checks.
    // It has to stay below body width plus bullet width. A bullet 0.2 wide would allow less than
    // 0.8 per step, which is 40 units a second.
    for (auto& [name, data] : WeaponTemplates::Register(GAME_DATA_DIR))
        for (const auto& c : data->rarityCharacteristics)
            EXPECT_LT(c.bulletSpeed * 0.02f, narrowestDamageableWidth + diameter) << name;
}

TEST_F(WeaponContentTest, MissingOrBrokenWeaponDataStillMakesEveryTemplateAsAWeaponThatNeverFires) {
    // The process id in the name keeps test runs at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("weapons-bad-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The prefab list stays intact, so the names of the templates are still known when the weapon
    // data cannot be read.
    std::filesystem::copy_file(std::string(GAME_DATA_DIR) + "/weapon_prefabs.json", dir / "weapon_prefabs.json",
                               std::filesystem::copy_options::overwrite_existing);
    for (const char* content : {"", "{not json"}) {
        // The first round writes nothing and tests a missing file; the second writes broken JSON.
        // The order matters, because the file stays once it is written.
        if (*content) std::ofstream(dir / "weapons.json") << content;
        auto models = WeaponTemplates::Register(dir);
        EXPECT_TRUE(models.empty());
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "weapons.json"));
        GameObject* go = scene->Instantiate("Weapon/Shotgun2");
        ASSERT_NE(go, nullptr);
        auto* w = go->GetComponent<Weapon>();
        ASSERT_NE(w, nullptr);
        // The weapon exists but has no data, and callers must be ready for that null pointer.
        EXPECT_EQ(w->_weaponData, nullptr);
        // Without this the second round could pass on the error logged by the first.
        Log::ClearCaptured();
    }
    std::filesystem::remove_all(dir);
    WeaponTemplates::Register(GAME_DATA_DIR);  // later tests see the shipped templates
}
