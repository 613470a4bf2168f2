// The boss rotation, the bosses made from their templates on the baked test level, and a boss's
// death with its rewards.
#include "Bank.h"
#include "Battle/BossSpawner.h"
#include "Battle/CollectibleInventory.h"
#include "Battle/CollectibleTemplates.h"
#include "Battle/Enemy/BossHelpers/RageMeter.h"
#include "Battle/Enemy/BossTemplates.h"
#include "Battle/Enemy/EnemyBossHealth.h"
#include "Battle/Enemy/EnemyControlles/MeleeBoss.h"
#include "Battle/Enemy/EnemyControlles/ShooterBoss.h"
#include "Battle/Enemy/EnemyControlles/TeleportingBoss.h"
#include "Battle/Enemy/EnemyData.h"
#include "Battle/Enemy/EnemyNavigationMeleeBoss.h"
#include "Battle/Player/PlayerController.h"
#include "Battle/Player/PlayerHealth.h"
#include "Battle/Weapons/WeaponTemplates.h"
#include "GlobalEventManager.h"
#include "ObjectPooler.h"
#include "Quests/QuestManager.h"
#include "ScriptableObject/NameGenerator.h"
#include "SharedData.h"
#include "Battle/Enemy/ClassHelpers/MeleeBossSpecialAttackBehaviour.h"
#include "Battle/Enemy/ClassHelpers/ShooterBossSpecialAttackBehaviour.h"
#include "Battle/Enemy/ClassHelpers/TeleportingBossChaseBehaviour.h"
#include "Battle/Enemy/ClassHelpers/TeleportingBossSpecialBehaviour.h"
#include "Battle/CharacterAnimation/CharacterAnimationBossShooter.h"
#include "UI/BossHealthBar.h"
#include "UI/UIFactory.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Slider.h"
#include "engine/anim/RigProfile.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/PhysicsLayers.h"
#include "support/SceneFixture.h"
#include "support/TestLevel.h"

#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

// A hit source with fixed answers, handed to TakeDamage as the bullet behind the blow. It keeps no
// state, so one instance can serve several hits in a row.
class StandInBullet : public IBullet {
public:
    void Initialize(BulletFactory*, ItemType) override {}
    void SelfDestroy() override {}
    glm::vec3 Position() const override { return {0, 1, 0}; }
    glm::vec3 Direction() const override { return {0, 0, 1}; }
    bool IsExplosion() const override { return false; }
    // Null goes with IsExplosion answering false: this hit carries no blast to push with.
    std::shared_ptr<BulletExplosionForce> ExplosionForce() const override { return nullptr; }
    ItemType PlayerWeaponType() const override { return ItemType::Grenade; }
};

// Builds a small playable world for each test: baked level, navigation mesh, services, popup
// factory and a living player far from the boss's spawn point. Tests pick a boss through
// SharedData::BossIndex, make it with the spawner and step time with Frames. The raw pointers only
// refer to objects of the scene and are not deleted here.
class BossTest : public SceneFixture {
protected:
    // The order matters: data and templates are registered first, then the level is spawned, the
    // mesh built over it, and last come the services, the spawner and the player that the bosses
    // work with.
    void SetUp() override {
        SceneFixture::SetUp();
        // Done before the fixture adds its own kill listener further down, so the reset does not
        // take that listener with it.
        GlobalEventManager::ResetForTests();
        std::ifstream layers(std::string(GAME_DATA_DIR) + "/physics_layers.json");
        engine::PhysicsLayers::LoadFromJson(nlohmann::json::parse(layers));
        // Rig profiles outlive a single test, so they are loaded only when the melee boss's
        // profile cannot be found yet.
        if (!engine::RigProfile::Find("bossMelee")) engine::RigProfile::LoadAll(std::string(GAME_DATA_DIR) + "/rig.json");
        // A fixed seed makes each test start from the same random sequence. Tests that need an
        // exact draw script it on top of this.
        engine::Random::InitState(5);
        WeaponTemplates::Register(GAME_DATA_DIR);
        CollectibleTemplates::Register();
        // Keeps the returned template names. Their order is the boss rotation, and the same list
        // is given to the spawner below.
        bosses = BossTemplates::Register(GAME_DATA_DIR);
        TestLevel::Load().Spawn(*scene);
        // The surface is built only after the level has been spawned, because the mesh is made
        // from the geometry standing in the scene.
        auto* surface = scene->CreateGameObject("NavSurface")->AddComponent<engine::NavMeshSurface>();
        // A one-bit mask: 1u << 12 is 4096, which selects layer 12 and no other.
        surface->layerMask = 1u << 12;
        EXPECT_TRUE(surface->BuildNavMesh());

        auto* services = scene->CreateGameObject("Services");
        auto* poolObject = scene->CreateGameObject("Pools");
        // Held inactive while the pooler is added and its pools are listed, so that it is switched
        // on with the list already complete.
        poolObject->SetActive(false);
        auto* pooler = poolObject->AddComponent<ObjectPooler>();
        pooler->pools = {{ObjectPooler::DamageText, CollectibleTemplates::DamageText, 4},
                         {ObjectPooler::BloodHit, CollectibleTemplates::BloodHit, 4}};
        poolObject->SetActive(true);
        store = services->AddComponent<CollectibleInventory>();
        store->_prefabs = Prefabs({CollectibleTemplates::Money, CollectibleTemplates::Keys, CollectibleTemplates::LootboxLvlUp});
        store->Construct(services->AddComponent<Bank>());
        store->Init(nullptr);
        area = scene->CreateGameObject("Area");
        // Dropped rewards end up under this object, which is why Pickups looks among its children.
        store->SetNewRootArea(&area->transform());
        services->AddComponent<QuestManager>()->Init();
        // The observer is static and captures this fixture, so TearDown has to clear it before the
        // fixture goes away.
        QuestManager::progressObserver = [this](QuestType t, int) { quests.push_back(t); };
        GlobalEventManager::OnEnemyKilled.AddListener([this] { ++kills; });
        spawner = services->AddComponent<BossSpawner>();
        spawner->_bossPrefabs = Prefabs(bosses);
        canvas = scene->CreateGameObject("Canvas");
        factory = scene->CreateGameObject("UIFactory")->AddComponent<UIFactory>();
        factory->SetCanvasParent(&canvas->transform());
        // Each popup slot gets the boss bar's template, so whichever popup name is asked for, the
        // result carries a BossHealthBar. The popup queue test relies on this when it closes its
        // Victory popup through that component.
        factory->SetPrefabs(std::make_shared<Prefabs>(std::vector<std::string>(PopupTemplateCount, BossHealthBar::TemplateName)));
        spawn = scene->CreateGameObject("BossSpawnPoint", &area->transform());
        // The far corner from the player: 32 apart on both x and z, about 45 in a straight line.
        // Bosses can wake here without the character in reach, and tests that need a closer fight
        // move both points.
        spawn->transform().SetPosition({-16, 0, -16});

        auto* p = scene->CreateGameObject("Player");
        p->transform().SetPosition({16, 0, 16});
        player = p->AddComponent<PlayerController>();
        auto* health = p->AddComponent<PlayerHealth>();
        // Health, its link to the controller and the static Instance are all set by hand, so the
        // bosses find a living character with 500 health.
        health->SetMaxValue(500);
        health->SetIsDead(false);
        player->_health = health;
        PlayerController::Instance = player;
    }
    // Clears the statics before the scene is torn down, so none of them is left pointing at this
    // test's objects. ClearScript also drops scripted draws that a test did not use up, which
    // would otherwise reach the next test.
    void TearDown() override {
        QuestManager::progressObserver = nullptr;
        QuestManager::instance.Reset();
        PlayerController::Instance.Reset();
        CollectibleInventory::Instance.Reset();
        ObjectPooler::instance.Reset();
        GlobalEventManager::ResetForTests();
        engine::Random::ClearScript();
        SharedData::ResetForTests();
        SceneFixture::TearDown();
    }
    // Counts the bars still alive in the whole scene. The search may still return a bar already
    // marked destroyed, so those add 0.
    int Bars() {
        int n = 0;
        for (BossHealthBar* b : scene->FindObjectsOfType<BossHealthBar>(true)) n += b->IsDestroyed() ? 0 : 1;
        return n;
    }
    // Counts live drops by exact name among the direct children of the area. The spawn point is a
    // child too but has another name, and a boss sits one level deeper, under the spawn point.
    int Pickups(const char* name) {
        int n = 0;
        for (engine::Transform* t : area->transform().Children())
            if (t->gameObject().Name() == name && !t->gameObject().IsDestroyed()) ++n;
        return n;
    }

    // Template names in rotation order; the position in this list is what BossIndex selects.
    std::vector<std::string> bosses;
    CollectibleInventory* store = nullptr;
    BossSpawner* spawner = nullptr;
    UIFactory* factory = nullptr;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* area = nullptr;
    engine::GameObject* spawn = nullptr;
    PlayerController* player = nullptr;
    // Quest types in the order they were reported, so a test can check both the order and that
    // nothing was reported twice.
    std::vector<QuestType> quests;
    int kills = 0;
};

// The other tests choose a boss by number, 0 for melee, 1 for shooter and 2 for teleporting, so a
// change of this order would make them test the wrong boss.
TEST_F(BossTest, TheShippedBossesComeInTheirRotationOrder) {
    EXPECT_EQ(bosses, (std::vector<std::string>{"Boss/Melee", "Boss/Shooter", "Boss/Teleporting"}));
    EXPECT_FALSE(NameGenerator::Shared().names.empty());
}

// Checks the shipped data in two passes: first each boss is made and its parts are inspected, then
// the world lists are walked to see where the boss sub-areas stand.
TEST_F(BossTest, TheShippedBossesAndBossSubAreasHoldTogether) {
    for (int index : {0, 1, 2}) {
        SCOPED_TRACE(index);
        SharedData::BossIndex = index;
        engine::GameObject* go = spawner->CreateNewBoss(&spawn->transform(), nullptr);
        ASSERT_NE(go, nullptr);
        // A few frames let the new boss wake before its state and parts are read.
        Frames(3, 0.02f);
        auto* boss = go->GetComponent<EnemyController>();
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->GetEnemyType(), EnemyType::Boss);
        EXPECT_NE(boss->CurrentState(), EnemyState::Patrol);
        auto* rage = go->GetComponent<RageMeter>();
        ASSERT_NE(rage, nullptr);
        EXPECT_GT(rage->_maxRage, 0.0f);
        EXPECT_GT(rage->_rageFillTime, 0.0f);
        EXPECT_GT(rage->_rageDurationTime, 0.0f);
        if (auto* teleporter = go->GetComponent<TeleportingBoss>()) {
            ASSERT_NE(teleporter->_teleportWeapon.Get(), nullptr);
            // The teleport lands at least 3 away, so its reach must be no shorter.
            EXPECT_GE(teleporter->_teleportWeapon->Range(), 3.0f);
        }
        // The boss is removed and one frame is run, so that the next one in the loop does not
        // share the spawn point with it.
        scene->Destroy(go);
        Frames(1, 0.02f);
    }
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, "BossTemplates"));  // every part was made

    // Every boss sub-area closes its area and counts the boss; the tutorial has none.
    nlohmann::json worlds = nlohmann::json::parse(std::ifstream(std::string(GAME_DATA_DIR) + "/levels/worlds.json"));
    const nlohmann::json& subAreas = worlds["subAreas"];
    // The contains check must come first: subAreas is const, and reading a missing key from a
    // const JSON object with [] is undefined. A sub-area without a "boss" entry counts as an
    // ordinary one.
    auto isBoss = [&](const std::string& id) { return subAreas.contains(id) && subAreas[id].value("boss", false); };
    int bossAreas = 0;
    for (const char* list : {"worlds", "replacedFirstWorld", "tutorial"}) {
        nlohmann::json world_list = worlds[list];
        // "worlds" holds a list of worlds, while the other two entries are one world each.
        // Wrapping those in a one-element array lets the same nested loops walk all three.
        if (std::string(list) != "worlds") world_list = nlohmann::json::array({world_list});
        for (const auto& world : world_list)
            for (const auto& area : world)
                for (size_t i = 0; i < area.size(); ++i) {
                    const std::string id = area[i].get<std::string>();
                    if (!isBoss(id)) continue;
                    SCOPED_TRACE(id);
                    EXPECT_NE(std::string(list), "tutorial");
                    // The boss must stand last in its area: in an area of four sub-areas only i =
                    // 3 passes, since 3 + 1 = 4.
                    EXPECT_EQ(i + 1, area.size());
                    // A missing killTarget reads as 0 and fails, because the boss itself has to
                    // count as at least one kill.
                    EXPECT_GE(subAreas[id].value("killTarget", 0), 1);
                    ++bossAreas;
                }
    }
    // Without this the checks above would pass unnoticed if the data named no boss sub-area at
    // all.
    EXPECT_GT(bossAreas, 0);
}

// The index wraps around the three bosses in both directions. 3 gives 0 again, and INT_MAX,
// 2147483647, leaves 1, the shooter. -1 must give 2, the teleporter, although the C++ remainder of
// -1 by 3 is -1, which is no valid position in the list.
TEST_F(BossTest, TheSavedIndexPicksTheBossNegativeAndHugeIndicesIncluded) {
    struct Case {
        int index;
        const char* boss;
    };
    for (Case c : {Case{0, "Melee"}, Case{1, "Shooter"}, Case{2, "Teleporting"}, Case{3, "Melee"}, Case{4, "Shooter"},
                   Case{-1, "Teleporting"}, Case{INT_MAX, "Shooter"}}) {
        SharedData::BossIndex = c.index;
        engine::GameObject* boss = spawner->CreateNewBoss(&spawn->transform(), nullptr);
        ASSERT_NE(boss, nullptr) << c.index;
        // The kind is read from the controller component, not from the object's name. "none"
        // matches no case, so a boss without a controller fails with a readable message.
        const std::string kind = boss->GetComponent<MeleeBoss>()     ? "Melee"
                                 : boss->GetComponent<ShooterBoss>() ? "Shooter"
                                 : boss->GetComponent<TeleportingBoss>() ? "Teleporting"
                                                                         : "none";
        EXPECT_EQ(kind, c.boss) << c.index;
        EXPECT_EQ(boss->transform().Parent(), &spawn->transform());
        scene->Destroy(boss);
        Frames(1, 0.02f);
    }
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "the saved boss index -1 is negative"));
}

// Adding 1 to INT_MAX directly would overflow, so the index is reduced first. The rotation still
// continues correctly: INT_MAX stands for boss 1, and the result 2 is the one after it. The event
// is raised once for each call.
TEST_F(BossTest, IncrementAdvancesAndNeverOverflows) {
    int raised = 0;
    GlobalEventManager::OnIncrementBoss.AddListener([&] { ++raised; });
    SharedData::BossIndex = 0;
    spawner->IncrementBoss();
    EXPECT_EQ(SharedData::BossIndex, 1);
    SharedData::BossIndex = INT_MAX;
    spawner->IncrementBoss();
    EXPECT_EQ(SharedData::BossIndex, 2);  // INT_MAX mod 3 + 1
    EXPECT_EQ(raised, 2);
}

// Follows a melee boss from waking through the rage build-up into the tornado and kills it there,
// so that death has to end the special attack as well as pay out the rewards.
TEST_F(BossTest, AMeleeBossKilledInItsTornadoDropsItsRewardsOnceAndStopsTheSpin) {
    SharedData::BossIndex = 0;
    engine::GameObject* go = spawner->CreateNewBoss(&spawn->transform(), nullptr);
    auto* boss = go->GetComponent<MeleeBoss>();
    ASSERT_NE(boss, nullptr);
    // Called between creation and the first frame, so the setup is done before the boss wakes.
    boss->SetupBossBeforeInit(nullptr);
    Frames(3, 0.02f);
    ASSERT_TRUE(boss->IsAwake());
    EXPECT_EQ(boss->_health->GetHealth(), 2500);
    EXPECT_FALSE(boss->_bossName.empty());
    // The rage fills only once the fight is on; full, the boss spins.
    GlobalEventManager::AreaStarted();
    EXPECT_EQ(boss->CurrentState(), EnemyState::Chase);
    // Waits for the rage to fill, at most 620 frames of 0.02 s, or 12.4 s. The assert after the
    // loop tells a boss that started spinning from a loop that ran out.
    for (int i = 0; i < 620 && boss->CurrentState() != EnemyState::SpecialAttack; ++i) Frames(1, 0.02f);
    ASSERT_EQ(boss->CurrentState(), EnemyState::SpecialAttack);
    // The cast is unchecked and holds only because index 0 made a melee boss, whose navigation is
    // of this type.
    auto* nav = static_cast<EnemyNavigationMeleeBoss*>(boss->_navigation.Get());
    EXPECT_TRUE(nav->TornadoMode());

    // Scripted right before the fatal blow, so that no random draw made during the fight uses the
    // number up.
    engine::Random::ScriptInts({7});  // seven coins
    StandInBullet bullet;
    // One blow far exceeds the 2500 health. The second lands on a dead boss and must add nothing:
    // one kill, 7 coins and not 14, and each quest reported once.
    boss->_health->TakeDamage(1000000, false, &bullet);
    boss->_health->TakeDamage(1000000, false, &bullet);
    EXPECT_TRUE(boss->IsDead());
    EXPECT_FALSE(nav->TornadoMode());
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(Pickups("Money"), 7);
    EXPECT_EQ(Pickups("Keys"), 4);
    EXPECT_EQ(store->GetCollectedItemCount(CollectibleType::LootboxLvlUp), 1);
    EXPECT_EQ(quests, (std::vector<QuestType>{QuestType::KillEnemies, QuestType::DefeatBosses}));
}

// AreaStarted is deliberately not raised here. After 200 frames, 4 s, the boss must still be idle
// with an empty rage meter and its rocket launcher put away, since the launcher comes out only for
// the barrage.
TEST_F(BossTest, TheShooterBossIdlingBeforeTheFightGainsNoRage) {
    SharedData::BossIndex = 1;
    auto* boss = spawner->CreateNewBoss(&spawn->transform(), nullptr)->GetComponent<ShooterBoss>();
    ASSERT_NE(boss, nullptr);
    Frames(200, 0.02f);
    EXPECT_EQ(boss->CurrentState(), EnemyState::Idle);
    EXPECT_FLOAT_EQ(boss->_rageMeter->CurrentRage(), 0.0f);
    ASSERT_NE(boss->_weaponRocketLaucher.Get(), nullptr);
    EXPECT_FALSE(boss->_weaponRocketLaucher->gameObject().ActiveSelf());
}

// Follows the bar through its life for each boss: made with the boss, kept at scale 0 until
// StartAnimation, grown after a wait, and closed together with the boss.
TEST_F(BossTest, TheBarScalesInAfterTheShotShowsRageButForTheTeleporterAndGoesOnceWithItsBoss) {
    for (int index : {0, 1, 2}) {
        SCOPED_TRACE(index);
        SharedData::BossIndex = index;
        engine::GameObject* boss = spawner->CreateNewBoss(&spawn->transform(), factory);
        ASSERT_NE(boss, nullptr);
        BossHealthBar* bar = spawner->BossHealthBar();
        ASSERT_NE(bar, nullptr);
        int closed = 0;
        // The listener refers to a local of this loop pass. The boss, and with it the bar, is
        // destroyed before the pass ends.
        bar->OnClose().AddListener([&] { ++closed; });
        ASSERT_NE(bar->rageSlider.Get(), nullptr);
        // The slider object exists for all three bosses, but is switched off for the teleporter at
        // index 2.
        EXPECT_EQ(bar->rageSlider->gameObject().ActiveSelf(), index != 2);
        Frames(100, 0.02f);  // woken, but the boss shot has not started the bar
        EXPECT_EQ(bar->transform().LocalScale().x, 0.0f);
        EXPECT_EQ(bar->rageSlider->Value(), 0.0f);
        bar->StartAnimation();
        // The two steps bracket the timing: 70 frames are 1.4 s and the scale is still 0, and 56
        // more make 126 frames, 2.52 s, by which time the bar must have full size.
        Frames(70, 0.02f);  // 1.4 s: still waiting
        EXPECT_EQ(bar->transform().LocalScale().x, 0.0f);
        Frames(56, 0.02f);  // 2.52 s
        EXPECT_NEAR(bar->transform().LocalScale().x, 1.0f, 1e-3f);
        // The sub-area torn down with its boss alive takes the bar with it, once.
        scene->Destroy(boss);
        Frames(2, 0.02f);
        // The count must be exactly 1: 0 would mean that the bar vanished without reporting its
        // close, and 2 that it closed twice.
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(Bars(), 0);
    }
}

TEST_F(BossTest, ATemplateWithoutItsBossComponentLeavesNoBarToHoldThePopupQueue) {
    // A template that makes a bare object with no boss controller on it.
    engine::Scene::RegisterTemplate("Boss/Statue", [](engine::Scene& s, engine::Transform* parent) {
        return s.CreateGameObject("Statue", parent);
    });
    // The fourth entry makes index 3 a position of its own. With three bosses it would wrap round
    // to the melee boss.
    spawner->_bossPrefabs = Prefabs({"Boss/Melee", "Boss/Shooter", "Boss/Teleporting", "Boss/Statue"});
    SharedData::BossIndex = 3;
    // The object is still made and returned; only the bar is given up, because there is no boss
    // for it to follow.
    ASSERT_NE(spawner->CreateNewBoss(&spawn->transform(), factory), nullptr);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Не смог взять компонент босса"));
    EXPECT_EQ(spawner->BossHealthBar(), nullptr);
    Frames(2, 0.02f);
    EXPECT_EQ(Bars(), 0);
    // The next boss's bar is not stuck behind it.
    SharedData::BossIndex = 0;
    // A bar left behind by the statue would keep this one waiting in the popup queue, inactive.
    // Being active in the hierarchy shows that the queue is free.
    spawner->CreateNewBoss(&spawn->transform(), factory);
    ASSERT_NE(spawner->BossHealthBar(), nullptr);
    EXPECT_TRUE(spawner->BossHealthBar()->gameObject().ActiveInHierarchy());
}

// Losing an effect must not cut the death short: the kill, the drops, the loot box and the removal
// of the bar all have to follow even though an error is logged.
TEST_F(BossTest, ABossWithoutItsAuraStillDiesWithEveryReward) {
    SharedData::BossIndex = 1;
    auto* boss = spawner->CreateNewBoss(&spawn->transform(), factory)->GetComponent<ShooterBoss>();
    ASSERT_NE(boss, nullptr);
    // Removed before the first frame, so the boss both wakes and dies without the aura.
    scene->Destroy(&boss->_auraParticle->gameObject());
    Frames(3, 0.02f);
    engine::Random::ScriptInts({5});
    StandInBullet bullet;
    boss->_health->TakeDamage(1000000, false, &bullet);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "the boss has no aura effect"));
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(Pickups("Money"), 5);
    EXPECT_EQ(Pickups("Keys"), 4);
    EXPECT_EQ(store->GetCollectedItemCount(CollectibleType::LootboxLvlUp), 1);
    Frames(2, 0.02f);
    EXPECT_EQ(Bars(), 0);  // the bar went with the death
}

// The character behind the dividing wall, in the burst rifle's range and beyond teleport reach.
// Attack used to leave at once on the wall and chase come straight back, every frame: the boss
// neither moved nor fired. Ignoring walls in attack (the shipped data) ends the flipping.
TEST_F(BossTest, TheTeleportingBossBehindAWallDoesNotFlipBetweenChaseAndAttack) {
    // Runs the same scene with both settings. The second pass shows that the layout really
    // provokes the flipping, so the zero in the first pass means something.
    for (bool ignoreWalls : {true, false}) {
        SCOPED_TRACE(ignoreWalls);
        // 6 apart along z, with the dividing wall in between.
        spawn->transform().SetPosition({4, 0, -3});
        player->transform().SetPosition({4, 0, 3});
        SharedData::BossIndex = 2;
        auto* boss = spawner->CreateNewBoss(&spawn->transform(), nullptr)->GetComponent<TeleportingBoss>();
        ASSERT_NE(boss, nullptr);
        // The shipped value is checked before the next line overwrites it for this pass.
        if (ignoreWalls) {
            EXPECT_TRUE(boss->_ignoreWallInAttackState);
        }
        boss->_ignoreWallInAttackState = ignoreWalls;
        Frames(3, 0.02f);
        GlobalEventManager::AreaStarted();
        std::vector<EnemyState> states;
        for (int i = 0; i < 150; ++i) {
            Frames(1, 0.02f);
            states.push_back(boss->CurrentState());
        }
        int flips = 0;
        // A flip is a state equal to the one two frames back but different from the last: Chase,
        // Attack, Chase counts 1, while Chase, Chase, Attack, Attack counts 0. The loop starts at
        // 2 because it looks back two entries.
        for (size_t i = 2; i < states.size(); ++i) flips += states[i] == states[i - 2] && states[i] != states[i - 1];
        if (ignoreWalls) {
            EXPECT_EQ(flips, 0);
            // Zero flips would also be true of a boss that stayed in chase throughout, so it must
            // have attacked at least once.
            EXPECT_NE(std::count(states.begin(), states.end(), EnemyState::Attack), 0);
        } else {
            EXPECT_GT(flips, 20);  // the fault this data mends
        }
        scene->Destroy(&boss->gameObject());
        Frames(2, 0.02f);
    }
}

TEST_F(BossTest, AfterATeleportTheBodyIsAtTheTargetAfterTheNextPhysicsStep) {
    SharedData::BossIndex = 2;
    auto* boss = spawner->CreateNewBoss(&spawn->transform(), nullptr)->GetComponent<TeleportingBoss>();
    ASSERT_NE(boss, nullptr);
    Frames(3, 0.02f);  // awake and idle: the character is far away
    ASSERT_EQ(boss->CurrentState(), EnemyState::Idle);
    // A second behaviour built on the boss's own navigation and weapon lets the test trigger one
    // teleport at a chosen moment, while the boss itself stays idle and does not interfere.
    TeleportingBossSpecialBehaviour teleport(boss->_navigation.Get(), boss->_teleportWeapon.Get());
    const glm::vec3 before = boss->transform().Position();
    EXPECT_EQ(teleport.SpecialAttack(EnemyState::SpecialAttack), EnemyState::Chase);
    Frames(1, 0.02f);
    const glm::vec3 after = boss->transform().Position();
    // Measured on the ground plane, x and z only, so a difference in height at the landing point
    // does not count.
    const float moved = glm::distance(glm::vec2(before.x, before.z), glm::vec2(after.x, after.z));
    EXPECT_GE(moved, 2.9f);  // at least 3 away, give or take the sample's snap to the mesh
    EXPECT_LE(moved, 8.5f);  // within the teleport's range
    auto* agent = boss->gameObject().GetComponent<engine::NavMeshAgent>();
    // The navigation agent keeps a position of its own. It has to arrive together with the body,
    // or the two would disagree about where the boss stands.
    EXPECT_LT(glm::distance(after, agent->NextPosition()), 0.05f);
}

// The barrage swaps the laser for the launcher, so a death in the middle of it must swap them back
// and call off the launch already under way.
TEST_F(BossTest, AShooterBossKilledMidBarrageTakesItsLaserBackAndFiresNoMoreRockets) {
    spawn->transform().SetPosition({4, 0, -10});
    player->transform().SetPosition({4, 0, -1});  // in launcher range, on the boss's side of the wall
    SharedData::BossIndex = 1;
    auto* boss = spawner->CreateNewBoss(&spawn->transform(), nullptr)->GetComponent<ShooterBoss>();
    ASSERT_NE(boss, nullptr);
    Weapon* laser = boss->_weapon.Get();
    Weapon* launcher = boss->_weaponRocketLaucher.Get();
    ASSERT_TRUE(laser && launcher);
    Frames(3, 0.02f);
    GlobalEventManager::AreaStarted();
    // Up to 700 frames, 14 s, for the rage to fill. The state, not the time, ends the wait.
    for (int i = 0; i < 700 && boss->CurrentState() != EnemyState::SpecialAttack; ++i) Frames(1, 0.02f);
    ASSERT_EQ(boss->CurrentState(), EnemyState::SpecialAttack);
    EXPECT_TRUE(launcher->gameObject().ActiveSelf());
    EXPECT_FALSE(laser->gameObject().ActiveSelf());
    // Killed in the middle of a launch.
    for (int i = 0; i < 200 && !launcher->IsStartedAttack(); ++i) Frames(1, 0.02f);
    ASSERT_TRUE(launcher->IsStartedAttack());
    StandInBullet bullet;
    boss->_health->TakeDamage(1000000, false, &bullet);
    EXPECT_TRUE(laser->gameObject().ActiveSelf());
    EXPECT_FALSE(launcher->gameObject().ActiveSelf());
    EXPECT_FALSE(launcher->IsStartedAttack());
    int shots = 0;
    // Counting starts only after the death, so rockets from the live barrage are left out. The 150
    // frames below give 3 s for a late shot to show itself.
    launcher->OnShoot.AddListener([&] { ++shots; });
    laser->OnShoot.AddListener([&] { ++shots; });
    Frames(150, 0.02f);
    EXPECT_EQ(shots, 0);
}

// The laser has a delay between starting an attack and firing. The barrage must cancel a shot
// caught in that delay as well as hide the weapon.
TEST_F(BossTest, TheBarrageCallsOffALaserShotThatWasStillCharging) {
    spawn->transform().SetPosition({4, 0, -10});
    player->transform().SetPosition({4, 0, -3});
    SharedData::BossIndex = 1;
    auto* boss = spawner->CreateNewBoss(&spawn->transform(), nullptr)->GetComponent<ShooterBoss>();
    ASSERT_NE(boss, nullptr);
    Weapon* laser = boss->_weapon.Get();
    Frames(3, 0.02f);
    GlobalEventManager::AreaStarted();
    // Stops at the first frame in which the attack has started, so the shot is still pending when
    // the barrage begins.
    for (int i = 0; i < 300 && !laser->IsStartedAttack(); ++i) Frames(1, 0.02f);
    ASSERT_TRUE(laser->IsStartedAttack());
    // The barrage starts now; the controller itself steps aside, so nothing else fires the laser.
    ShooterBossSpecialAttackBehaviour barrage(boss->_navigation.Get(), player, boss->_animationEnemy.Get(), laser,
                                              boss->_weaponRocketLaucher.Get(), 0.3f, true);
    // Destroys only the controller component. The object with its navigation, animation and
    // weapons stays, and the barrage, which took its pointers beforehand, goes on using them.
    scene->Destroy(boss);
    Frames(1, 0.02f);
    barrage.StartBehaviour();
    int shots = 0;
    laser->OnShoot.AddListener([&] { ++shots; });
    Frames(60, 0.02f);
    EXPECT_EQ(shots, 0);
    EXPECT_FALSE(laser->gameObject().ActiveSelf());
}

// Drives the tornado behaviour by hand, without the boss's controller, through three stages: a
// long spin, an end with a strike pending, and a start against a dead character.
TEST_F(BossTest, TheTornadoCirclesTheCharacterStrikesItSwervesOffAndStopsCleanly) {
    player->transform().SetPosition({0, 0, -8});
    spawn->transform().SetPosition({0, 0, -14});
    SharedData::BossIndex = 0;
    auto* boss = spawner->CreateNewBoss(&spawn->transform(), nullptr)->GetComponent<MeleeBoss>();
    ASSERT_NE(boss, nullptr);
    player->transform().SetPosition({16, 0, 16});  // out of sight while it wakes
    Frames(3, 0.02f);
    auto* nav = static_cast<EnemyNavigationMeleeBoss*>(boss->_navigation.Get());
    Weapon* area = boss->_weaponAoE.Get();
    engine::ParticleSystem* tornado = boss->_tornadoParticle.Get();
    ASSERT_TRUE(nav && area && tornado);
    // Must be built while the controller still exists, because its parts are read from the
    // controller's fields. The next line then destroys that component alone.
    MeleeBossSpecialAttackBehaviour spin(nav, player, area, tornado, boss->_spinSounds.Get());
    scene->Destroy(boss);
    player->transform().SetPosition({0, 0, -8});
    Frames(1, 0.02f);

    spin.StartBehaviour();
    EXPECT_TRUE(tornado->IsPlaying());
    EXPECT_TRUE(nav->TornadoMode());
    int strikes = 0;
    area->OnShoot.AddListener([&] { ++strikes; });
    // The distinct targets in the order they were taken; a tick that keeps its target adds
    // nothing.
    std::vector<glm::vec3> targets;
    const glm::vec3 p = player->transform().Position();
    for (int i = 0; i < 300; ++i) {
        // Taken before the tick, because a swerve is measured from where the boss stood when it
        // chose the new target.
        const glm::vec3 own = nav->Position();
        ASSERT_EQ(spin.SpecialAttack(EnemyState::SpecialAttack), EnemyState::SpecialAttack);
        const glm::vec3 t = spin.TargetPoint();
        if (targets.empty() || glm::distance(t, targets.back()) > 1e-4f) {
            targets.push_back(t);
            // A draw lies within 3 of the character (plus the sample's snap); a swerve, 3 ahead of the boss.
            const bool drawn = glm::distance(glm::vec2(t.x, t.z), glm::vec2(p.x, p.z)) <= 4.0f;
            // Allows 0.05 around the distance of 3: a target 3.02 away passes as a swerve, one at
            // 3.10 does not and has to qualify as a draw near the character.
            const bool swerve = std::abs(glm::distance(t, own) - 3.0f) < 0.05f;
            EXPECT_TRUE(drawn || swerve) << "target " << t.x << ", " << t.z << " at frame " << i;
        }
        Frames(1, 0.02f);
    }
    EXPECT_GE(targets.size(), 3u);  // each arrival draws the next
    EXPECT_GT(strikes, 0);

    // Ended with a strike on its way: the strike never lands.
    for (int i = 0; i < 100 && !area->IsStartedAttack(); ++i) {
        spin.SpecialAttack(EnemyState::SpecialAttack);
        Frames(1, 0.02f);
    }
    ASSERT_TRUE(area->IsStartedAttack());
    // Forgets the strikes of the spin itself, so that only one landing after EndBehaviour would be
    // counted during the next 30 frames, 0.6 s.
    strikes = 0;
    spin.EndBehaviour();
    Frames(30, 0.02f);
    EXPECT_EQ(strikes, 0);
    EXPECT_FALSE(tornado->IsPlaying());
    EXPECT_FALSE(nav->TornadoMode());

    // Entered with the character dead: no spin, and the first tick stands down.
    player->_health->SetIsDead(true);
    // The same behaviour object is started again after its end, this time with nobody alive to
    // circle.
    spin.StartBehaviour();
    EXPECT_FALSE(tornado->IsPlaying());
    EXPECT_EQ(spin.SpecialAttack(EnemyState::SpecialAttack), EnemyState::Idle);
}

// Each case makes a fresh boss, sets the distance and the state of both weapons, and asks the
// chase behaviour for a single decision.
TEST_F(BossTest, TheTeleportingBossChasesByDistanceReadinessAndHits) {
    struct Case {
        float distance;
        bool teleportReady, mainReloading, hit;
        EnemyState expected;
        bool flees;  // a fresh flee point 9 to 11 from the character, on the boss's side
    };
    // Up close a ready teleport wins, otherwise the main weapon attacks. At 5 a loaded weapon
    // attacks, while a reloading one makes the boss flee. At 8 there is already enough room to
    // reload without fleeing, and at 12 the boss chases unless a hit drives it off.
    const Case cases[] = {
        {2.0f, true, false, false, EnemyState::SpecialAttack, false},
        {2.0f, false, false, false, EnemyState::Attack, false},
        {5.0f, true, false, false, EnemyState::Attack, false},
        {5.0f, true, true, false, EnemyState::Chase, true},
        {8.0f, true, true, false, EnemyState::Chase, false},
        {12.0f, true, false, false, EnemyState::Chase, false},
        {12.0f, true, false, true, EnemyState::Chase, true},
    };
    const glm::vec3 bossAt{-14, 0, -14};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << (c.teleportReady ? " ready" : " not ready")
                                        << (c.mainReloading ? " reloading" : " loaded") << (c.hit ? " hit" : ""));
        spawn->transform().SetPosition(bossAt);
        // The character waits far away while the boss wakes, so the boss does not start a fight
        // and change its weapons' state before the case sets it.
        player->transform().SetPosition({16, 0, 16});
        SharedData::BossIndex = 2;
        auto* boss = spawner->CreateNewBoss(&spawn->transform(), nullptr)->GetComponent<TeleportingBoss>();
        ASSERT_NE(boss, nullptr);
        Frames(3, 0.02f);
        Weapon* main = boss->_weapon.Get();
        Weapon* teleport = boss->_teleportWeapon.Get();
        ASSERT_TRUE(main && teleport);
        if (!c.teleportReady) teleport->ForceReload();
        if (c.mainReloading) main->ForceReload();
        TeleportingBossChaseBehaviour chase(boss->_navigation.Get(), player, boss->_health.Get(), main, teleport);
        // The object and the health are fetched now because the controller pointer must not be
        // used after the Destroy below. The object itself is needed again for the cleanup.
        engine::GameObject* go = &boss->gameObject();
        EnemyBossHealth* health = boss->_health.Get();
        scene->Destroy(boss);
        Frames(1, 0.02f);
        // The character is put straight along x from the boss: distance 5 gives x = -9 at the same
        // z.
        const glm::vec3 p = bossAt + glm::vec3(c.distance, 0, 0);
        player->transform().SetPosition(p);
        chase.StartBehaviour();
        if (c.hit) {
            StandInBullet bullet;
            // The hit comes after StartBehaviour, so the behaviour is already running when it
            // lands. A damage of 1 hurts the boss without killing it.
            health->TakeDamage(1, false, &bullet);
        }
        EXPECT_EQ(chase.Chase(EnemyState::Chase), c.expected);
        if (c.flees) {
            const glm::vec3 f = chase.FleePoint();
            const float away = glm::distance(glm::vec2(f.x, f.z), glm::vec2(p.x, p.z));
            // The limits are the flee range of 9 to 11 widened by 0.5 on both sides, as the point
            // may shift when it is placed on the mesh.
            EXPECT_GE(away, 8.5f);
            EXPECT_LE(away, 11.5f);
            // Both vectors are unit length and start at the character, so their dot product is the
            // cosine of the angle between them. cos 52° is about 0.62: a point straight behind the
            // boss gives 1 and passes, one at a right angle gives 0 and fails.
            const glm::vec2 side = glm::normalize(glm::vec2(bossAt.x - p.x, bossAt.z - p.z));
            const glm::vec2 to = glm::normalize(glm::vec2(f.x - p.x, f.z - p.z));
            EXPECT_GE(glm::dot(side, to), std::cos(glm::radians(52.0f)));
        }
        scene->Destroy(go);
        Frames(2, 0.02f);
    }
}

// Distance ends the barrage but a wall does not. In both cases the weapons are swapped at the
// start and must be swapped back by EndBehaviour, whichever way it ended.
TEST_F(BossTest, TheBarrageGivesUpOnACharacterOutOfReachButFiresThroughAWall) {
    struct Case {
        glm::vec3 boss, character;
        EnemyState expected;
        bool rockets;
    };
    // 20 away in the open, beyond the launcher's 14; then 8 away behind the dividing wall.
    for (const Case& c : {Case{{-16, 0, -16}, {4, 0, -16}, EnemyState::Chase, false},
                          Case{{4, 0, -4}, {4, 0, 4}, EnemyState::SpecialAttack, true}}) {
        SCOPED_TRACE(c.character.z);
        spawn->transform().SetPosition(c.boss);
        player->transform().SetPosition({16, 0, 16});
        SharedData::BossIndex = 1;
        auto* boss = spawner->CreateNewBoss(&spawn->transform(), nullptr)->GetComponent<ShooterBoss>();
        ASSERT_NE(boss, nullptr);
        Frames(3, 0.02f);
        Weapon* laser = boss->_weapon.Get();
        Weapon* launcher = boss->_weaponRocketLaucher.Get();
        ShooterBossSpecialAttackBehaviour barrage(boss->_navigation.Get(), player, boss->_animationEnemy.Get(), laser,
                                                  launcher, 0.3f, true);
        engine::GameObject* go = &boss->gameObject();
        scene->Destroy(boss);
        player->transform().SetPosition(c.character);
        Frames(1, 0.02f);
        barrage.StartBehaviour();
        EXPECT_TRUE(launcher->gameObject().ActiveSelf());
        int rockets = 0;
        launcher->OnShoot.AddListener([&] { ++rockets; });
        EnemyState state = EnemyState::SpecialAttack;
        // Ticks the barrage for at most 3 s and stops as soon as it asks for another state, so
        // state holds either that request or SpecialAttack if the barrage was still going.
        for (int i = 0; i < 150 && state == EnemyState::SpecialAttack; ++i) {
            state = barrage.SpecialAttack(EnemyState::SpecialAttack);
            Frames(1, 0.02f);
        }
        EXPECT_EQ(state, c.expected);
        // At least two rockets show that the barrage repeats its launches and does not stop after
        // the first.
        if (c.rockets) EXPECT_GE(rockets, 2);
        else EXPECT_EQ(rockets, 0);
        barrage.EndBehaviour();
        EXPECT_TRUE(laser->gameObject().ActiveSelf());
        EXPECT_FALSE(launcher->gameObject().ActiveSelf());
        scene->Destroy(go);
        Frames(2, 0.02f);
    }
}

// Popups are shown one at a time. The bar has to wait behind the open one, yet its boss may die
// during the wait, and then the queue must not bring up a bar without a boss.
TEST_F(BossTest, ABarMadeBehindAnOpenPopupShowsWhenItClosesUnlessItsBossWentFirst) {
    for (bool bossGoesFirst : {false, true}) {
        SCOPED_TRACE(bossGoesFirst);
        engine::GameObject* open = factory->CreatePopup(PopupsName::Victory, {}, true, false);
        ASSERT_NE(open, nullptr);
        SharedData::BossIndex = 0;
        engine::GameObject* boss = spawner->CreateNewBoss(&spawn->transform(), factory);
        BossHealthBar* bar = spawner->BossHealthBar();
        ASSERT_NE(bar, nullptr);
        // A handle reads as empty once its object is destroyed, which lets the test ask about the
        // bar afterwards without touching a dangling pointer.
        engine::Handle<engine::GameObject> barObject(&bar->gameObject());
        EXPECT_FALSE(bar->gameObject().ActiveSelf());  // waiting in the queue
        bar->StartAnimation();  // the boss shot runs meanwhile
        if (bossGoesFirst) {
            scene->Destroy(boss);
            Frames(2, 0.02f);
            EXPECT_FALSE(barObject.Get());
        }
        // The Victory popup can be closed through this component because the fixture fills each
        // popup slot with the bar's template.
        open->GetComponent<BossHealthBar>()->DestroyPopup();
        // 130 frames are 2.6 s, long enough for the wait and the growth of the bar to finish.
        Frames(130, 0.02f);
        if (bossGoesFirst) {
            EXPECT_EQ(Bars(), 0);
        } else {
            ASSERT_TRUE(barObject.Get());
            EXPECT_TRUE(bar->gameObject().ActiveInHierarchy());
            EXPECT_NEAR(bar->transform().LocalScale().x, 1.0f, 1e-3f);
            scene->Destroy(boss);
            Frames(2, 0.02f);
        }
    }
}

// When no target can be sampled near the character, the boss takes its own position as the target
// and stays in the special attack, trying again on later ticks.
TEST_F(BossTest, ATornadoWithNoMeshAroundTheCharacterHoldsItsGroundAndDrawsAgain) {
    spawn->transform().SetPosition({0, 0, -14});
    SharedData::BossIndex = 0;
    auto* boss = spawner->CreateNewBoss(&spawn->transform(), nullptr)->GetComponent<MeleeBoss>();
    ASSERT_NE(boss, nullptr);
    Frames(3, 0.02f);
    auto* nav = static_cast<EnemyNavigationMeleeBoss*>(boss->_navigation.Get());
    MeleeBossSpecialAttackBehaviour spin(nav, player, boss->_weaponAoE.Get(), boss->_tornadoParticle.Get(),
                                         boss->_spinSounds.Get());
    // Only the controller goes; the navigation, weapon and particles that the behaviour holds stay
    // with the object.
    scene->Destroy(boss);
    player->transform().SetPosition({0, 60, -8});  // high above the level: no mesh point within 3
    Frames(1, 0.02f);
    spin.StartBehaviour();
    // Repeated over 30 ticks because each one must cope with the failed sampling: the state may
    // not change and the target may not drift from where the boss stands.
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(spin.SpecialAttack(EnemyState::SpecialAttack), EnemyState::SpecialAttack);
        EXPECT_LT(glm::distance(spin.TargetPoint(), nav->Position()), 0.05f);  // its own spot
        Frames(1, 0.02f);
    }
    spin.EndBehaviour();
}

}  // namespace
