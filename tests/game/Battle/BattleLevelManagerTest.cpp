/*
 * Drives the level manager through whole runs: which sub-area gets built, how a win moves the
 * indices, and what carries over. A test chooses the training state and level data, calls Init,
 * sets the position with Cheat if needed, builds, and then raises the global victory or kill
 * events that the manager answers. A build has two stages, the sub-area at once and the navigation
 * mesh a frame later, so frames must pass before the mesh is checked. Training progress, the enemy
 * level and the mesh settings are shared static state, which makes the order of steps matter.
 */
#include "Battle/BattleLevelManager.h"

#include "Battle/Area.h"
#include "Battle/AreaTimer.h"
#include "Battle/BattleInteractItems.h"
#include "Battle/BattleLevelUI.h"
#include "Battle/BossSpawner.h"
#include "Battle/CollectibleInventory.h"
#include "Battle/Elevator.h"
#include "Battle/Enemy/EnemyData.h"
#include "Battle/Enemy/EnemyHealth.h"
#include "Battle/Enemy/EnemyNavigation.h"
#include "Battle/Enemy/EnemyShooter.h"
#include "Battle/Enemy/EnemyTemplates.h"
#include "Battle/Weapons/WeaponTemplates.h"
#include "engine/anim/RigProfile.h"
#include "engine/nav/NavMeshAgent.h"
#include "GloballyUpdatedNavMeshSurface.h"
#include "ScriptableObject/AreaData.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "support/BattleFixture.h"

using namespace engine;

namespace {

// Turns nested lists into level data: the outer list holds the areas, each inner list the template
// names of its sub-areas. {{"a", "b"}} is one area with two sub-areas, while {{"a"}, {"b"}} is two
// areas with one each.
std::shared_ptr<AreaData> Areas(std::vector<std::vector<std::string>> areas) {
    auto data = std::make_shared<AreaData>();
    for (auto& subs : areas) data->_areaContainers.push_back(AreaContainer{subs});
    return data;
}

// A bare sub-area: an Area with its exit elevator and the kill target given.
void RegisterTestSubArea(const std::string& name, int target) {
    // Name and target are captured by value because the template runs long after this call has
    // returned.
    Scene::RegisterTemplate("Test/" + name, [name, target](Scene& s, Transform* parent) {
        GameObject* root = s.CreateGameObject(name, parent);
        auto* area = root->AddComponent<Area>();
        // The target is set directly, so tests can reach it by raising kill events with no enemy
        // in the scene.
        area->_maxEnemyCount = target;
        GameObject* exit = s.Instantiate(LevelContent::ExitElevatorTemplate, &root->transform());
        exit->transform().SetLocalPosition({0, 0, 30});
        area->_elevator = exit->GetComponent<Elevator>();
        return root;
    });
}

// Wires a manager with all its helpers under one Battle object. The worlds have two areas of one
// sub-area each and the tutorial has one area of two, so one win ends an area in a world but only
// a sub-area in the tutorial.
class BattleLevelManagerTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // With synchronous updates a bake is finished when its call returns, so tests can count
        // frames exactly. The switch is static, which is why TearDown turns it off again.
        NavMeshSurface::SetSynchronousUpdates(true);
        // The names follow the zero-based indices in _areaDatas: w1a0 is world 1, area 0. The r-
        // names belong to the replacement world and the t names to the tutorial.
        for (const char* n : {"w0a0", "w0a1", "w1a0", "w1a1", "w2a0", "w2a1", "r-a0", "r-a1", "t0", "t1"}) RegisterTestSubArea(n, 1);
        RegisterTestSubArea("many", 1);
        RegisterTestSubArea("none", 0);
        GameObject* battle = scene->CreateGameObject("Battle");
        manager = battle->AddComponent<BattleLevelManager>();
        manager->_parent = scene->CreateGameObject("Level", &battle->transform());
        manager->_bulletsParent = &scene->CreateGameObject("Bullets", &battle->transform())->transform();
        GameObject* nav = scene->CreateGameObject("NavMesh", &battle->transform());
        auto* surface = nav->AddComponent<NavMeshSurface>();
        surface->layerMask = 1u << 12;
        auto* global = nav->AddComponent<GloballyUpdatedNavMeshSurface>();
        global->m_Surface = surface;
        manager->_navMeshSurface = global;
        store = scene->CreateGameObject("Store", &battle->transform())->AddComponent<CollectibleInventory>();
        manager->_collectibleInventory = store;
        timer = scene->CreateGameObject("Timer", &battle->transform())->AddComponent<AreaTimer>();
        manager->_areaTimer = timer;
        manager->_levelUI = scene->CreateGameObject("Header", &battle->transform())->AddComponent<BattleLevelUI>();
        manager->_interactItems = scene->CreateGameObject("Items", &battle->transform())->AddComponent<BattleInteractItems>();
        manager->_bossSpawner = scene->CreateGameObject("Bosses", &battle->transform())->AddComponent<BossSpawner>();
        manager->_areaDatas = {Areas({{"Test/w0a0"}, {"Test/w0a1"}}), Areas({{"Test/w1a0"}, {"Test/w1a1"}}),
                               Areas({{"Test/w2a0"}, {"Test/w2a1"}})};
        manager->_replacedFirstAreaData = Areas({{"Test/r-a0"}, {"Test/r-a1"}});
        training->areaData = Areas({{"Test/t0", "Test/t1"}});
        GlobalEventManager::OnVictory.AddListener([this] { ++victories; });
        manager->onNextSubArea.AddListener([this] { ++nextSubAreas; });
    }
    // Undoes the static settings before the base teardown, so the next test does not inherit this
    // store or synchronous bakes.
    void TearDown() override {
        NavMeshSurface::SetSynchronousUpdates(false);
        CollectibleInventory::Instance.Reset();
        BattleFixture::TearDown();
    }
    // Gives the name of the current sub-area's root, without the Test/ or SubArea/ prefix of its
    // template, or an empty string when nothing is built.
    std::string Built() const {
        Area* a = manager->CurrentArea();
        return a ? a->gameObject().Name() : "";
    }
    // Builds and then steps two frames, which takes the build past its second stage, where the
    // mesh is baked.
    void BuildAndSettle(PlayerController* player = nullptr, bool savedHealth = true) {
        manager->BuildNewLevel(player, savedHealth);
        Frames(2, Step);
    }
    BattleLevelManager* manager = nullptr;
    CollectibleInventory* store = nullptr;
    AreaTimer* timer = nullptr;
    int victories = 0, nextSubAreas = 0;
};

}  // namespace

TEST_F(BattleLevelManagerTest, PastTheLastWorldTheReplacementTakesTheFirstPlaceForTheRun) {
    CompleteTraining(TrainingType::BattleTraining);
    manager->Init(nullptr, training);
    // The last area of the last world. Winning its only sub-area moves on to world 3, area 0,
    // although the list ends at world 2.
    manager->Cheat(2, 1);
    BuildAndSettle();
    EXPECT_EQ(Built(), "w2a1");
    GlobalEventManager::VictorySubArea();
    EXPECT_EQ(manager->CurrentWorld(), 3);
    EXPECT_EQ(manager->CurrentAreaIndex(), 0);
    EXPECT_EQ(victories, 1);

    // World 3 is past the three listed worlds, so the manager warns and plays the replacement in
    // the first place. The shown name still counts on, as AREA 4-1.
    BuildAndSettle();
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Недопустимый индекс мира. Возвращаются данные первого мира."));
    EXPECT_EQ(Built(), "r-a0");
    EXPECT_EQ(store->CurrentAreaName(), "AREA 4-1");
    // World 4 wraps round the three entries to 1, and w1a0 was never replaced. World 3 wraps to 0
    // and gives r-a1 instead of w0a1, so the replacement outlives a visit to another world.
    manager->Cheat(4, 0);
    BuildAndSettle();
    EXPECT_EQ(Built(), "w1a0");
    manager->Cheat(3, 1);
    BuildAndSettle();
    EXPECT_EQ(Built(), "r-a1");  // still replaced
}

TEST_F(BattleLevelManagerTest, TheTutorialsWinPaysSixKeysAndAHundredMoneyAndKeepsTheIndices) {
    // Battle training is left incomplete here, which makes the manager play the tutorial data
    // instead of the worlds.
    manager->Init(nullptr, training);
    BuildAndSettle();
    EXPECT_EQ(Built(), "t0");
    EXPECT_EQ(store->CurrentAreaName(), "TUTORIAL");
    GlobalEventManager::VictorySubArea();
    // The first win only asks for the next sub-area. The second one ends the area, so it raises
    // the victory and pays the reward.
    EXPECT_EQ(nextSubAreas, 1);
    EXPECT_EQ(victories, 0);
    BuildAndSettle();
    EXPECT_EQ(Built(), "t1");
    GlobalEventManager::VictorySubArea();
    EXPECT_EQ(victories, 1);
    EXPECT_EQ(store->GetCalculatedCollectedItemCount(CollectibleType::Money), 100);
    EXPECT_EQ(store->GetCalculatedCollectedItemCount(CollectibleType::Keys), 6);
    // A tutorial win leaves the indices at zero, so the first real world starts from its
    // beginning.
    EXPECT_EQ(manager->CurrentWorld(), 0);
    EXPECT_EQ(manager->CurrentAreaIndex(), 0);
    EXPECT_EQ(manager->CurrentSubAreaIndex(), 0);
}

TEST_F(BattleLevelManagerTest, TheEnemyLevelRisesPerWonAreaOnlyAfterTheChestTutorialAndStopsAt250) {
    struct Case {
        const char* name;
        bool chestDone;
        int start, expected;
    };
    CompleteTraining(TrainingType::BattleTraining);
    manager->Init(nullptr, training);
    // The row order matters: a completed chest training stays completed, so the open case has to
    // come first. The last row shows that a win at 250 does not raise the level further.
    for (const Case& c : {Case{"chest tutorial open", false, 1, 1}, Case{"chest tutorial done", true, 1, 2},
                          Case{"at the top", true, 250, 250}}) {
        SCOPED_TRACE(c.name);
        if (c.chestDone) CompleteTraining(TrainingType::ChestTraining);
        SharedData::EnemyLevel = c.start;
        // The win in the row before moved the indices on, so each row goes back to the first area.
        manager->Cheat(0, 0);
        BuildAndSettle();
        GlobalEventManager::VictorySubArea();
        EXPECT_EQ(SharedData::EnemyLevel, c.expected);
    }
}

TEST_F(BattleLevelManagerTest, HealthCarriesOverWithinAnAreaOnlyAndARestartIsFull) {
    manager->Init(nullptr, training);
    // The player has to exist before the build, because the manager sets its saved health while
    // building.
    PlayerController* first = MakePlayer();
    BuildAndSettle(first);
    EXPECT_EQ(first->Health()->GetLastSavedHealth(), 100);
    first->Health()->SetLastSavedHealth(40);
    GlobalEventManager::VictorySubArea();  // saves 40 and asks for the next sub-area
    // A new player takes the old one's place, so the 40 it starts with can only come from what the
    // manager saved at the win.
    scene->Destroy(&first->gameObject());
    PlayerController* second = MakePlayer();
    BuildAndSettle(second, true);
    EXPECT_EQ(Built(), "t1");
    EXPECT_EQ(second->Health()->GetLastSavedHealth(), 40);

    scene->Destroy(&second->gameObject());
    PlayerController* revived = MakePlayer();
    // Passing false makes the build ignore the saved 40.
    BuildAndSettle(revived, false);  // a revive builds the same sub-area at full health
    EXPECT_EQ(Built(), "t1");
    EXPECT_EQ(revived->Health()->GetLastSavedHealth(), 100);
}

TEST_F(BattleLevelManagerTest, KillsAtOrPastTheTargetOpenTheExitEveryTimeAndNoKillsNeverOpenIt) {
    CompleteTraining(TrainingType::BattleTraining);
    // One world with two areas: the first needs one kill, the second needs none.
    manager->_areaDatas = {Areas({{"Test/many"}, {"Test/none"}})};
    manager->Init(nullptr, training);
    BuildAndSettle();
    Elevator* exit = manager->CurrentArea()->GetElevator();
    // The exit is shut while this collider is enabled, and opening it disables the collider.
    Collider* closed = exit->_closedCollider.Get();
    EXPECT_TRUE(closed->Enabled());
    GlobalEventManager::EnemyKilled();
    EXPECT_FALSE(closed->Enabled());
    EXPECT_FALSE(timer->IsTimerRunning());
    // Shut by hand so that a second opening can be seen. The kill count is then 2 against a target
    // of 1, which an exact comparison would miss.
    closed->SetEnabled(true);
    GlobalEventManager::EnemyKilled();  // one past the target opens it again
    EXPECT_FALSE(closed->Enabled());

    int timedOut = 0;
    GlobalEventManager::OnAreaTimerTimedOut.AddListener([&] { ++timedOut; });
    manager->Cheat(0, 1);
    BuildAndSettle();
    EXPECT_EQ(Built(), "none");
    // Over 61 s the area timer runs out once. The exit stays shut, since a target of zero is not
    // taken as already reached and no kill is raised.
    Frames(int(61.0f / Step), Step);
    EXPECT_EQ(timedOut, 1);
    EXPECT_TRUE(manager->CurrentArea()->GetElevator()->_closedCollider->Enabled());
}

TEST_F(BattleLevelManagerTest, StageTwoBakesAFrameLaterWithoutTheOldSubArea) {
    manager->_areaDatas = {Areas({{"SubArea/w1-a1-s1", "SubArea/tutorial-1"}})};
    CompleteTraining(TrainingType::BattleTraining);
    manager->Init(nullptr, training);
    BuildAndSettle();
    NavMeshHit hit;
    // A floor point that exists in the first sub-area but not in the second, so it shows whether
    // old geometry is still in the mesh.
    const glm::vec3 onlyInTheHall(5.0f, 0.0f, 34.0f);
    EXPECT_TRUE(NavMesh::SamplePosition(onlyInTheHall, hit, 0.5f));
    GlobalEventManager::VictorySubArea();
    // Called without stepping frames, to look between the stages: the new sub-area is already
    // current while its bake is still waiting.
    manager->BuildNewLevel(nullptr, true);
    EXPECT_TRUE(manager->IsBuildPending());
    EXPECT_EQ(Built(), "tutorial-1");
    Frames(1, Step);
    EXPECT_FALSE(manager->IsBuildPending());
    // Had the old sub-area still been there during the bake, this point would be found. The next
    // check shows that the new floor was baked.
    EXPECT_FALSE(NavMesh::SamplePosition(onlyInTheHall, hit, 0.5f));
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 20}, hit, 0.5f));
}

TEST_F(BattleLevelManagerTest, AFreshSubAreasRealEnemiesWakeOnItsBakedMeshWithFullHealth) {
    // The build bakes the mesh at its second stage; the enemies wake a frame after their start, and
    // an agent warped before the bake would stand off the mesh for good.
    if (!RigProfile::Find("enemy")) RigProfile::LoadAll(std::string(GAME_DATA_DIR) + "/rig.json");
    ASSERT_TRUE(EnemyDataTable::Load(std::string(GAME_DATA_DIR) + "/enemies.json"));
    WeaponTemplates::Register(GAME_DATA_DIR);
    EnemyTemplates::RegisterTypes(nullptr);
    manager->_areaDatas = {Areas({{"SubArea/r-a5-s1"}})};
    CompleteTraining(TrainingType::BattleTraining);
    manager->Init(nullptr, training);
    manager->BuildNewLevel(nullptr, true);
    Frames(3, Step);
    ASSERT_EQ(Built(), "r-a5-s1");
    const auto& placements = manager->CurrentArea()->Placements();
    // The fixed count keeps the loop below from passing on an empty list.
    ASSERT_EQ(placements.size(), 8u);
    for (const EnemyPlacement& placement : placements) {
        SCOPED_TRACE(placement.kind);
        GameObject* enemy = placement.enemy.Get();
        ASSERT_NE(enemy, nullptr);
        auto* shooter = enemy->GetComponent<EnemyShooter>();
        ASSERT_NE(shooter, nullptr);
        EXPECT_TRUE(shooter->IsAwake());
        ASSERT_NE(shooter->_navigation.Get(), nullptr);
        EXPECT_TRUE(shooter->_navigation->Agent()->IsOnNavMesh()) << placement.position.x << ", " << placement.position.z;
        EnemyHealth* health = shooter->_health.Get();
        ASSERT_NE(health, nullptr);
        // Without this check, a health and a maximum both left at zero would pass the next
        // comparison.
        EXPECT_GT(health->maxHealth, 0);
        EXPECT_EQ(health->health, health->maxHealth);
    }
    EnemyDataTable::Reset();
}

TEST_F(BattleLevelManagerTest, ABuildWaitingForStageTwoIsCancelledByDefaultValuesOrANewBuild) {
    manager->_areaDatas = {Areas({{"SubArea/w1-a1-s1"}})};
    CompleteTraining(TrainingType::BattleTraining);
    manager->Init(nullptr, training);
    manager->BuildNewLevel(nullptr, true);
    // Called before a frame passes, so the bake is still waiting. Afterwards three frames go by
    // with no mesh, no current area and no child left under the parent.
    manager->DefaultValues();
    EXPECT_FALSE(manager->IsBuildPending());
    Frames(3, Step);
    EXPECT_FALSE(NavMesh::HasData());
    EXPECT_EQ(manager->CurrentArea(), nullptr);
    EXPECT_EQ(manager->_parent->transform().ChildCount(), 0);

    manager->BuildNewLevel(nullptr, true);
    // A handle turns empty once its object is destroyed, so it can be tested safely after the
    // second build where a raw pointer would dangle.
    Handle<Area> first = manager->CurrentArea();
    manager->BuildNewLevel(nullptr, true);
    Frames(2, Step);
    EXPECT_FALSE(first);
    // Only the second sub-area remains, and the mesh comes from its own bake.
    EXPECT_EQ(manager->_parent->transform().ChildCount(), 1);
    EXPECT_TRUE(NavMesh::HasData());
}

TEST_F(BattleLevelManagerTest, MissingLevelDataIsLoggedAndNothingIsBuilt) {
    struct Case {
        const char* name;
        bool tutorialDone;
        std::vector<std::shared_ptr<const AreaData>> worlds;
        std::shared_ptr<const AreaData> tutorial;
        int world;
        const char* error;
    };
    // The tutorial row comes first because completing the training cannot be taken back within the
    // test. Areas({}) is a world with no areas, while Areas({{}}) has one area with no sub-areas.
    const Case cases[] = {
        {"no tutorial data", false, {}, nullptr, 0, "Данные об уровнях недоступны."},
        {"empty world list", true, {}, nullptr, 0, "Данные об уровнях недоступны."},
        {"a null world", true, {nullptr}, nullptr, 0, "Данные об уровнях недоступны."},
        {"no such area", true, {Areas({})}, nullptr, 0, "Не удалось получить контейнер уровня"},
        {"an area without sub-areas", true, {Areas({{}})}, nullptr, 0, "Нет доступных подуровней"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several rows expect the same message, so the captured log is emptied to keep an earlier
        // row from satisfying a later one.
        Log::ClearCaptured();
        if (c.tutorialDone) CompleteTraining(TrainingType::BattleTraining);
        manager->_areaDatas = c.worlds;
        training->areaData = c.tutorial;
        manager->Init(nullptr, training);
        manager->Cheat(c.world, 0);
        BuildAndSettle();
        EXPECT_TRUE(Log::Contains(LogLevel::Error, c.error));
        EXPECT_EQ(manager->CurrentArea(), nullptr);
        GlobalEventManager::VictorySubArea();  // nothing to divide by, nothing to index
    }
}

TEST_F(BattleLevelManagerTest, ANegativeWorldIndexPlaysTheFirstWorldWithoutTheReplacement) {
    CompleteTraining(TrainingType::BattleTraining);
    manager->Init(nullptr, training);
    // In C++ -4 % 3 is -1, so plain wrapping would index before the list. The manager logs the
    // index as an error and falls back to world 0.
    manager->Cheat(-4, 0);
    BuildAndSettle();
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "-4"));
    EXPECT_EQ(Built(), "w0a0");
    // The replacement belongs to worlds past the end, so a negative index must not trigger its
    // warning.
    EXPECT_FALSE(Log::Contains(LogLevel::Warning, "Недопустимый индекс мира"));
}
