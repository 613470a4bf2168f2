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

class StandInBullet : public IBullet {
public:
    void Initialize(BulletFactory*, ItemType) override {}
    void SelfDestroy() override {}
    glm::vec3 Position() const override { return {0, 1, 0}; }
    glm::vec3 Direction() const override { return {0, 0, 1}; }
    bool IsExplosion() const override { return false; }
    std::shared_ptr<BulletExplosionForce> ExplosionForce() const override { return nullptr; }
    ItemType PlayerWeaponType() const override { return ItemType::Grenade; }
};

class BossTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GlobalEventManager::ResetForTests();
        std::ifstream layers(std::string(GAME_DATA_DIR) + "/physics_layers.json");
        engine::PhysicsLayers::LoadFromJson(nlohmann::json::parse(layers));
        if (!engine::RigProfile::Find("bossMelee")) engine::RigProfile::LoadAll(std::string(GAME_DATA_DIR) + "/rig.json");
        engine::Random::InitState(5);
        WeaponTemplates::Register(GAME_DATA_DIR);
        CollectibleTemplates::Register();
        bosses = BossTemplates::Register(GAME_DATA_DIR);
        TestLevel::Load().Spawn(*scene);
        auto* surface = scene->CreateGameObject("NavSurface")->AddComponent<engine::NavMeshSurface>();
        surface->layerMask = 1u << 12;
        EXPECT_TRUE(surface->BuildNavMesh());

        auto* services = scene->CreateGameObject("Services");
        auto* poolObject = scene->CreateGameObject("Pools");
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
        store->SetNewRootArea(&area->transform());
        services->AddComponent<QuestManager>()->Init();
        QuestManager::progressObserver = [this](QuestType t, int) { quests.push_back(t); };
        GlobalEventManager::OnEnemyKilled.AddListener([this] { ++kills; });
        spawner = services->AddComponent<BossSpawner>();
        spawner->_bossPrefabs = Prefabs(bosses);
        spawn = scene->CreateGameObject("BossSpawnPoint", &area->transform());
        spawn->transform().SetPosition({-16, 0, -16});

        auto* p = scene->CreateGameObject("Player");
        p->transform().SetPosition({16, 0, 16});
        player = p->AddComponent<PlayerController>();
        auto* health = p->AddComponent<PlayerHealth>();
        health->SetMaxValue(500);
        health->SetIsDead(false);
        player->_health = health;
        PlayerController::Instance = player;
    }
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
    int Pickups(const char* name) {
        int n = 0;
        for (engine::Transform* t : area->transform().Children())
            if (t->gameObject().Name() == name && !t->gameObject().IsDestroyed()) ++n;
        return n;
    }

    std::vector<std::string> bosses;
    CollectibleInventory* store = nullptr;
    BossSpawner* spawner = nullptr;
    engine::GameObject* area = nullptr;
    engine::GameObject* spawn = nullptr;
    PlayerController* player = nullptr;
    std::vector<QuestType> quests;
    int kills = 0;
};

TEST_F(BossTest, TheShippedBossesComeInTheirRotationOrder) {
    EXPECT_EQ(bosses, (std::vector<std::string>{"Boss/Melee", "Boss/Shooter", "Boss/Teleporting"}));
    EXPECT_FALSE(NameGenerator::Shared().names.empty());
}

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

TEST_F(BossTest, AMeleeBossKilledInItsTornadoDropsItsRewardsOnceAndStopsTheSpin) {
    SharedData::BossIndex = 0;
    engine::GameObject* go = spawner->CreateNewBoss(&spawn->transform(), nullptr);
    auto* boss = go->GetComponent<MeleeBoss>();
    ASSERT_NE(boss, nullptr);
    boss->SetupBossBeforeInit(nullptr);
    Frames(3, 0.02f);
    ASSERT_TRUE(boss->IsAwake());
    EXPECT_EQ(boss->_health->GetHealth(), 2500);
    EXPECT_FALSE(boss->_bossName.empty());
    // The rage fills only once the fight is on; full, the boss spins.
    GlobalEventManager::AreaStarted();
    EXPECT_EQ(boss->CurrentState(), EnemyState::Chase);
    for (int i = 0; i < 620 && boss->CurrentState() != EnemyState::SpecialAttack; ++i) Frames(1, 0.02f);
    ASSERT_EQ(boss->CurrentState(), EnemyState::SpecialAttack);
    auto* nav = static_cast<EnemyNavigationMeleeBoss*>(boss->_navigation.Get());
    EXPECT_TRUE(nav->TornadoMode());

    engine::Random::ScriptInts({7});  // seven coins
    StandInBullet bullet;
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

}  // namespace
