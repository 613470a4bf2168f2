// The enemy types of data/enemies.json and the checks on a malformed file.
#include "Battle/CollectibleTemplates.h"
#include "Battle/Enemy/EnemyData.h"
#include "engine/anim/RigProfile.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

namespace {

// Captures the log for each test and resets the static type table after it, so loaded types don't
// carry over into a test that expects defaults.
class EnemyDataTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::StartCapture(); }
    void TearDown() override {
        EnemyDataTable::Reset();
        engine::Log::StopCapture();
    }
};

TEST_F(EnemyDataTest, TheShippedTypesReadCleanlyAndNameKnownRigs) {
    ASSERT_TRUE(EnemyDataTable::Load(std::string(GAME_DATA_DIR) + "/enemies.json"));
    // Bad fields are logged and replaced by defaults rather than failing the load, so a true
    // result alone would not show that the shipped file is well formed.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0);
    // The rig profiles are loaded separately; the lookup of each type's rig below depends on them.
    engine::RigProfile::LoadAll(std::string(GAME_DATA_DIR) + "/rig.json");
    for (const char* id : {"Normal", "NormalRifle", "NormalMelee", "Fat", "FatBomber", "Elite"}) {
        const EnemyData* d = EnemyDataTable::Find(id);
        // Must be fatal, as the lines below read through the pointer.
        ASSERT_NE(d, nullptr) << id;
        EXPECT_NE(engine::RigProfile::Find(d->rig), nullptr) << d->rig;
        // Searching backwards from position 0 can match just at the start, so this is a prefix
        // test: "Weapon/EnemyPistol" gives 0.
        EXPECT_EQ(d->weapon.rfind("Weapon/Enemy", 0), 0u) << d->weapon;
        EXPECT_FLOAT_EQ(d->agentRadius, 0.4f);
    }
    EXPECT_EQ(EnemyDataTable::Get("Elite").type, EnemyType::Elite);
    EXPECT_TRUE(EnemyDataTable::Get("Elite").aura.enabled);
    EXPECT_FALSE(EnemyDataTable::Get("Fat").aura.enabled);
    EXPECT_TRUE(EnemyDataTable::Get("FatBomber").ignoreWallInAttackState);
    EXPECT_FLOAT_EQ(EnemyDataTable::Get("NormalMelee").speed, 3.6f);
}

TEST_F(EnemyDataTest, ABadFieldIsLoggedWithTheTypeAndTakesItsDefault) {
    struct Case {
        const char* entry;
        const char* field;
    };
    // Each entry has one bad field and is otherwise valid: an unknown type name, a negative range,
    // text for a number, a missing delay and a number for a boolean.
    const std::vector<Case> cases = {
        {R"({"EnemyType": "Giant", "rig": "enemy", "weapon": "W", "_chaseRange": 9, "_speed": 4, "_shootDelay": 0.5, "_ignoreWallInAttackState": false})", "EnemyType"},
        {R"({"EnemyType": "Fat", "rig": "enemy", "weapon": "W", "_chaseRange": -1, "_speed": 4, "_shootDelay": 0.5, "_ignoreWallInAttackState": false})", "_chaseRange"},
        {R"({"EnemyType": "Fat", "rig": "enemy", "weapon": "W", "_chaseRange": 9, "_speed": "fast", "_shootDelay": 0.5, "_ignoreWallInAttackState": false})", "_speed"},
        {R"({"EnemyType": "Fat", "rig": "enemy", "weapon": "W", "_chaseRange": 9, "_speed": 4, "_ignoreWallInAttackState": false})", "_shootDelay"},
        {R"({"EnemyType": "Fat", "rig": "enemy", "weapon": "W", "_chaseRange": 9, "_speed": 4, "_shootDelay": 0.5, "_ignoreWallInAttackState": 1})", "_ignoreWallInAttackState"},
    };
    for (const Case& c : cases) {
        // The capture covers the whole test, so it is emptied for each case to make the count of
        // one below meaningful.
        engine::Log::ClearCaptured();
        EnemyData d = EnemyData::FromJson("Odd", nlohmann::json::parse(c.entry), "test.json");
        // The id and the field are looked up separately and could match two different messages;
        // the count of one error pins both to the same message.
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, std::string("\"Odd\"")) &&
                    engine::Log::Contains(engine::LogLevel::Error, std::string("\"") + c.field + "\""))
            << c.field;
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 1) << c.field;
        // Expected values come from a default-constructed object, so the test follows along if the
        // struct's defaults change.
        EnemyData defaults;
        if (std::string(c.field) == "EnemyType") {
            EXPECT_EQ(d.type, EnemyType::Normal);
        }
        if (std::string(c.field) == "_chaseRange") {
            EXPECT_FLOAT_EQ(d.chaseRange, defaults.chaseRange);
        }
        if (std::string(c.field) == "_speed") {
            EXPECT_FLOAT_EQ(d.speed, defaults.speed);
        }
        if (std::string(c.field) == "_shootDelay") {
            EXPECT_FLOAT_EQ(d.shootDelay, defaults.shootDelay);
        }
    }
}

TEST_F(EnemyDataTest, AMissingFileLeavesTheDefaultNormalForEveryId) {
    EXPECT_FALSE(EnemyDataTable::Load("/nonexistent/enemies.json"));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 1);
    // Asking for "Elite" gives a Normal here: after a failed load Get answers with the defaults
    // instead of failing.
    EXPECT_EQ(EnemyDataTable::Get("Elite").type, EnemyType::Normal);
    EXPECT_EQ(EnemyDataTable::Get("Elite").weapon, "Weapon/EnemyPistol");
}

TEST_F(EnemyDataTest, ThePickupAndPoolTemplatesResolve) {
    // Registration comes first, because the checks below look the names up among the scene's
    // templates.
    CollectibleTemplates::Register();
    Prefabs pickups = CollectibleTemplates::LoadPickups(GAME_DATA_DIR);
    ASSERT_EQ(pickups.GetLength(), 3);
    for (const std::string& name : pickups.Objects()) EXPECT_TRUE(engine::Scene::HasTemplate(name)) << name;
    std::ifstream in(std::string(GAME_DATA_DIR) + "/pools.json");
    // A file that can't be opened makes the parser throw, which fails the test.
    nlohmann::json pools = nlohmann::json::parse(in);
    std::set<std::string> tags;
    for (const auto& p : pools["pools"]) {
        tags.insert(p["tag"].get<std::string>());
        // Template names are checked for these two pools; from the others just the tag is
        // collected.
        if (p["tag"] == "DamageText" || p["tag"] == "BloodHit") {
            EXPECT_TRUE(engine::Scene::HasTemplate(p["prefab"].get<std::string>())) << p["prefab"];
        }
    }
    // Without this check the loop would also pass if either pool were missing from the file.
    EXPECT_TRUE(tags.count("DamageText") && tags.count("BloodHit"));
}

}  // namespace
