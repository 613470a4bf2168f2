// The shipped level content, and what the loader does with broken files.
#include "Battle/LevelContent.h"

#include <filesystem>
#include <set>

#include "Battle/Area.h"
#include "Battle/CollectibleTemplates.h"
#include "Battle/Elevator.h"
#include "Battle/Enemy/EnemyData.h"
#include "Battle/Enemy/EnemyShooter.h"
#include "Battle/Enemy/EnemyTemplates.h"
#include "Battle/Enemy/PatrolEnemy.h"
#include "Battle/Weapons/Weapon.h"
#include "Battle/Weapons/WeaponTemplates.h"
#include "ScriptableObject/AreaData.h"
#include "engine/anim/RigProfile.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "support/BattleFixture.h"

using namespace engine;

namespace {
// The fixture's content holds the shipped levels that the tests walk through.
class LevelContentTest : public BattleFixture {
protected:
    // Collects the three kinds of area list under readable names for failure traces. The pointers
    // are borrowed from content, so they are valid only as long as it is.
    std::vector<std::pair<std::string, const AreaData*>> AllLists() const {
        std::vector<std::pair<std::string, const AreaData*>> lists;
        for (size_t w = 0; w < content.worlds.size(); ++w) lists.push_back({"world " + std::to_string(w + 1), content.worlds[w].get()});
        lists.push_back({"replacement", content.replacedFirstWorld.get()});
        lists.push_back({"tutorial", content.tutorial.get()});
        return lists;
    }
};

// A data folder with the shipped files, for tests that break one of them.
struct ScratchData {
    std::filesystem::path dir;
    ScratchData() {
        // The process id keeps test runs in parallel processes apart. Tests in one process share
        // the path, so a leftover folder is removed before copying.
        dir = std::filesystem::temp_directory_path() / ("levels-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "levels");
        std::filesystem::copy(std::string(GAME_DATA_DIR) + "/levels", dir / "levels", std::filesystem::copy_options::recursive);
    }
    ~ScratchData() { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // loader reads it.
    void Write(const std::string& file, const std::string& text) const { std::ofstream(dir / "levels" / file) << text; }
};
}  // namespace

TEST_F(LevelContentTest, EveryListedSubAreaBuildsWithAnAreaAndAnExit) {
    EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
    EXPECT_FALSE(content.fallback);
    ASSERT_EQ(content.worlds.size(), 3u);
    for (auto& [name, list] : AllLists()) {
        SCOPED_TRACE(name);
        ASSERT_NE(list, nullptr);
        // Every world and the replacement have five areas of three sub-areas; the tutorial has one
        // area of two.
        EXPECT_EQ(list->GetLength(), name == "tutorial" ? 1 : 5);
        for (const AreaContainer& area : list->_areaContainers) {
            EXPECT_EQ(area.GetMaxSubAreas(), name == "tutorial" ? 2 : 3);
            for (const std::string& t : area.subLevels) {
                SCOPED_TRACE(t);
                // Sub-areas are listed by template name, so building each one proves that the name
                // was registered.
                GameObject* go = scene->Instantiate(t);
                ASSERT_NE(go, nullptr);
                Area* a = go->GetComponent<Area>();
                ASSERT_NE(a, nullptr);
                EXPECT_NE(a->GetElevator(), nullptr);
                EXPECT_NE(a->BossSpawnPoint(), nullptr);
                // Each sub-area is destroyed before the next is built, which keeps the scene from
                // filling up with all of them.
                scene->Destroy(go);
            }
        }
    }
    Frames(1);
}

TEST_F(LevelContentTest, KillTargetsAreReachableAndBossSubAreasComeLast) {
    for (auto& [name, list] : AllLists()) {
        for (const AreaContainer& area : list->_areaContainers) {
            for (size_t i = 0; i < area.subLevels.size(); ++i) {
                // Lists hold template names such as "SubArea/a", while the definitions are keyed
                // by the bare id "a".
                const std::string id = area.subLevels[i].substr(std::string("SubArea/").size());
                SCOPED_TRACE(name + " " + id);
                ASSERT_TRUE(content.subAreas.count(id));
                const SubAreaDefinition& subArea = content.subAreas.at(id);
                // The boss counts as one kill on top of the placed enemies. A target above this
                // sum could never be met, and the sub-area would never be finished.
                const int reachable = int(subArea.enemies.size()) + (subArea.boss ? 1 : 0);
                EXPECT_GE(subArea.killTarget, 1);
                EXPECT_LE(subArea.killTarget, reachable);
                if (subArea.boss) {
                    // A boss is allowed only in the last sub-area of its area, so its index plus
                    // one equals the list's size.
                    EXPECT_EQ(i + 1, area.subLevels.size());
                }
                // The first placement of every second sub-area carries the key.
                for (size_t p = 0; p < subArea.enemies.size(); ++p)
                    EXPECT_EQ(subArea.enemies[p].keys, (i == 1 && p == 0) ? 1 : 0);
            }
        }
    }
}

// Builds each layout once, bakes a navigation mesh from it and probes that mesh and the colliders.
TEST_F(LevelContentTest, SpotsAndPatrolPointsLieOnTheMeshAndTheOriginAndLaneAreClear) {
    std::set<std::string> seen;
    for (auto& [id, subArea] : content.subAreas) {
        // Several sub-areas can share a layout, so only the first one seen with each layout is
        // built.
        if (!seen.insert(subArea.layout->name).second) continue;
        SCOPED_TRACE(subArea.layout->name);
        GameObject* go = scene->Instantiate("SubArea/" + id);
        Frames(1);
        GameObject* navObject = scene->CreateGameObject("Nav");
        auto* surface = navObject->AddComponent<NavMeshSurface>();
        // The mesh is built from layer 12, the same layer the overlap tests below treat as
        // obstacles.
        surface->layerMask = 1u << 12;
        ASSERT_TRUE(surface->BuildNavMesh());
        for (const glm::vec3& spot : subArea.layout->spots) {
            // Each spot is tested together with the points 2.5 units to its left and right, so a
            // whole patrol route along x has to fit.
            for (glm::vec3 p : {spot, spot - glm::vec3(2.5f, 0, 0), spot + glm::vec3(2.5f, 0, 0)}) {
                NavMeshHit hit;
                // Sampling accepts mesh up to 0.3 away, so success alone does not prove that the
                // point is on it; the horizontal distance below has to be under 0.05. Height is
                // left out of that distance.
                ASSERT_TRUE(NavMesh::SamplePosition(p, hit, 0.3f)) << p.x << ", " << p.z;
                EXPECT_LT(glm::length(glm::vec2(hit.position.x - p.x, hit.position.z - p.z)), 0.05f) << p.x << ", " << p.z;
            }
            // Distance is measured on the ground from the origin, so no enemy stands within 8
            // units of it.
            EXPECT_GE(glm::length(glm::vec2(spot.x, spot.z)), 8.0f);
        }
        Collider* found[8];
        const uint32_t obstacles = 1u << 12;
        // The box reaches 3 units from the origin along x and z and from 0.1 to 2.9 in height, so
        // it clears a floor at zero.
        EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 1.5f, 0}, {3, 1.4f, 3}, found, 8, glm::quat(1, 0, 0, 0), obstacles,
                                              QueryTriggerInteraction::Ignore), 0);
        // The lane ends 2 units before the exit.
        const float door = subArea.layout->exit.z - 2.0f;
        // The box runs along z from -5 to the door, shortened by 0.05 at both ends, and 1.45 to
        // each side. With the exit at z = 20 the door is at 18, the centre at 6.5 and the half
        // length 11.45, which covers -4.95 to 17.95.
        EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 1.5f, (door - 5.0f) / 2}, {1.45f, 1.4f, (door + 5.0f) / 2 - 0.05f}, found, 8,
                                              glm::quat(1, 0, 0, 0), obstacles, QueryTriggerInteraction::Ignore), 0);
        scene->Destroy(go);
        scene->Destroy(navObject);
        // A step after destroying lets the old colliders and mesh go before the next layout is
        // built in the same place.
        Frames(1);
    }
    // Guards the loop above: the shipped sub-areas must use six different layouts, and all of them
    // were checked.
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(LevelContentTest, AnUnreadableWorldsFilePlaysTwoFallbackSubAreasAndSaysSo) {
    ScratchData data;
    for (const char* text : {"", "{ not json"}) {
        SCOPED_TRACE(text);
        // Captured messages from the previous round would otherwise satisfy the error check below.
        Log::ClearCaptured();
        // Text to write leaves malformed JSON in place; otherwise the file is deleted, so the
        // loader meets both a parse failure and a missing file.
        if (*text) data.Write("worlds.json", text);
        else std::filesystem::remove(data.dir / "levels" / "worlds.json");
        LevelContentData loaded = LevelContent::Load(data.dir);
        EXPECT_TRUE(loaded.fallback);
        // The error has to name the full path, so that whoever reads the log can find the file.
        EXPECT_TRUE(Log::Contains(LogLevel::Error, (data.dir / "levels" / "worlds.json").string()));
        ASSERT_EQ(loaded.worlds.size(), 1u);
        ASSERT_EQ(loaded.worlds[0]->GetLength(), 1);
        // The same template is listed twice, which still gives the single area two sub-areas to
        // move through.
        EXPECT_EQ(loaded.worlds[0]->_areaContainers[0].subLevels,
                  (std::vector<std::string>{LevelContent::FallbackTemplate, LevelContent::FallbackTemplate}));
        GameObject* go = scene->Instantiate(LevelContent::FallbackTemplate);
        ASSERT_NE(go, nullptr);
        // The fallback has no enemies, so its kill target must be zero as well.
        EXPECT_EQ(go->GetComponent<Area>()->MaxEnemyCount(), 0);
        EXPECT_TRUE(go->GetComponent<Area>()->Placements().empty());
    }
}

// Damage to single entries must stay local: a bad sub-area is replaced in its slot, and a bad
// enemy is replaced or skipped, while the rest of the file loads.
TEST_F(LevelContentTest, BrokenLayoutsAndUnknownIdsGiveTheFallbackInTheirPlace) {
    ScratchData data;
    data.Write("layouts/zigzag.json", R"({"name": "zigzag", "boxes": "nope"})");
    // Sub-area "a" has a good layout but a bad kind and a bad spot, "b" uses the broken layout,
    // "c" names a layout by a path, and "d" is listed without a definition.
    data.Write("worlds.json", R"({
      "worlds": [[["a", "b", "c", "d"]]], "replacedFirstWorld": [], "tutorial": [["a"]],
      "subAreas": {
        "a": {"layout": "hall", "killTarget": 2, "enemies": [{"kind": "Dragon", "spot": 0}, {"kind": "Fat", "spot": 9},
                                                          {"kind": "Elite", "spot": 3, "keys": 2}]},
        "b": {"layout": "zigzag", "killTarget": 1, "enemies": []},
        "c": {"layout": "../../etc/passwd", "killTarget": 1}
      }})");
    LevelContentData loaded = LevelContent::Load(data.dir);
    // This flag stands for losing the whole worlds file, not for single replaced sub-areas.
    EXPECT_FALSE(loaded.fallback);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "zigzag.json"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"b\""));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"c\""));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"d\""));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"Dragon\""));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "spot"));
    // The list keeps its length and order; three of the four entries become the fallback, and "a"
    // keeps its own template.
    EXPECT_EQ(loaded.worlds[0]->_areaContainers[0].subLevels,
              (std::vector<std::string>{"SubArea/a", LevelContent::FallbackTemplate, LevelContent::FallbackTemplate,
                                        LevelContent::FallbackTemplate}));
    const SubAreaDefinition& a = loaded.subAreas.at("a");
    ASSERT_EQ(a.enemies.size(), 2u);  // the unknown spot is skipped
    // Dropping the enemy instead would leave one enemy for a kill target of 2.
    EXPECT_EQ(a.enemies[0].kind, "Normal");  // the unknown kind still counts towards the target
    EXPECT_EQ(a.enemies[1].kind, "Elite");
    EXPECT_EQ(a.enemies[1].keys, 2);
    // Loading also registers the templates, so "SubArea/a" now builds from the broken data set
    // rather than the shipped one.
    GameObject* go = scene->Instantiate("SubArea/a");
    ASSERT_EQ(go->GetComponent<Area>()->Placements().size(), 2u);
    // Placement 1 is the Elite, which asked for spot 3; skipping the enemy before it must not
    // shift its position.
    EXPECT_EQ(go->GetComponent<Area>()->Placements()[1].position, a.layout->spots[3]);
    LevelContent::Load(GAME_DATA_DIR);  // later tests see the shipped templates
}

TEST_F(LevelContentTest, EveryPlacedEnemyHoldsItsOwnWeaponAndPatrolsOnTheMesh) {
    // The real enemy and weapon templates: a placement whose weapon did not resolve would fall back
    // to the pistol with an error, and a route off the mesh would leave its enemy walking in place.
    if (!RigProfile::Find("enemy")) RigProfile::LoadAll(std::string(GAME_DATA_DIR) + "/rig.json");
    // The enemy table and the weapon templates have to be in place before a sub-area is
    // instantiated, since its enemies are built from them.
    ASSERT_TRUE(EnemyDataTable::Load(std::string(GAME_DATA_DIR) + "/enemies.json"));
    WeaponTemplates::Register(GAME_DATA_DIR);
    CollectibleTemplates::Register();
    EnemyTemplates::RegisterTypes(nullptr);
    // Clears messages from the setup, so the log checks at the end judge only the building of
    // sub-areas.
    Log::ClearCaptured();
    int enemies = 0;
    for (auto& [id, subArea] : content.subAreas) {
        SCOPED_TRACE(id);
        GameObject* go = scene->Instantiate("SubArea/" + id);
        ASSERT_NE(go, nullptr);
        // One step runs before the mesh is built and the enemies are examined.
        Frames(1);
        GameObject* navObject = scene->CreateGameObject("Nav");
        auto* surface = navObject->AddComponent<NavMeshSurface>();
        surface->layerMask = 1u << 12;
        ASSERT_TRUE(surface->BuildNavMesh());
        const Area* area = go->GetComponent<Area>();
        // Equal counts show that no shipped enemy was skipped for an unknown spot.
        ASSERT_EQ(area->Placements().size(), subArea.enemies.size());
        for (const EnemyPlacement& placement : area->Placements()) {
            SCOPED_TRACE(placement.kind);
            GameObject* enemy = placement.enemy.Get();
            ASSERT_NE(enemy, nullptr);
            auto* shooter = enemy->GetComponent<EnemyShooter>();
            ASSERT_NE(shooter, nullptr);
            Weapon* weapon = shooter->_weapon.Get();
            ASSERT_NE(weapon, nullptr);
            // The table stores the template name with its "Weapon/" prefix, while the built object
            // carries only the part after it.
            const std::string& wanted = EnemyDataTable::Get(placement.kind).weapon;
            EXPECT_EQ("Weapon/" + weapon->gameObject().Name(), wanted);
            auto* patrol = enemy->GetComponent<PatrolEnemy>();
            ASSERT_NE(patrol, nullptr);
            ASSERT_FALSE(patrol->patrolPoints.empty());
            // These are the points the enemy really received, so this also covers how routes are
            // derived from spots, not just the layout's own numbers.
            for (const PatrolPoint& point : patrol->patrolPoints) {
                NavMeshHit hit;
                ASSERT_TRUE(NavMesh::SamplePosition(point.position, hit, 0.3f)) << point.position.x << ", " << point.position.z;
                EXPECT_LT(glm::length(glm::vec2(hit.position.x - point.position.x, hit.position.z - point.position.z)), 0.05f)
                    << point.position.x << ", " << point.position.z;
            }
            ++enemies;
        }
        scene->Destroy(go);
        scene->Destroy(navObject);
        Frames(1);
    }
    // With no enemies at all, every check inside the loop would be passed over in silence.
    EXPECT_GT(enemies, 0);
    EXPECT_FALSE(Log::Contains(LogLevel::Error, "unknown weapon"));
    EXPECT_FALSE(Log::Contains(LogLevel::Error, "unknown rig"));
    // The table is global, so it is put back for tests that do not load the shipped enemies.
    EnemyDataTable::Reset();
}
