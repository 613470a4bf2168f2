// Ordinary enemies made from their templates on the baked test level: health, the hit reaction
// with its ally alert, death with drops and kill events, and the carried keys.
#include "Bank.h"
#include "Battle/CollectibleInventory.h"
#include "Battle/CollectibleTemplates.h"
#include "Battle/Enemy/EnemyHealth.h"
#include "Battle/Enemy/EnemyNavigation.h"
#include "Battle/HealthBar.h"
#include "Battle/Enemy/EnemyShooter.h"
#include "Battle/Enemy/EnemyTemplates.h"
#include "Battle/Enemy/KeyDrop.h"
#include "Battle/Player/PlayerController.h"
#include "Battle/Player/PlayerHealth.h"
#include "Battle/Weapons/Weapon.h"
#include "Battle/Weapons/WeaponTemplates.h"
#include "GlobalEventManager.h"
#include "ObjectPooler.h"
#include "Quests/QuestManager.h"
#include "SharedData.h"
#include "engine/anim/RigProfile.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/WorldText.h"
#include "support/SceneFixture.h"
#include "support/TestLevel.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace {

// Carries just a weapon type and a position, with no explosion and no force object. The weapon
// type is what a test varies: a kill with ItemType::Shotgun has to report the shotgun quest, and
// the default Pistol serves where the weapon does not matter.
class TestBullet : public IBullet {
public:
    explicit TestBullet(ItemType t = ItemType::Pistol, glm::vec3 p = {}) : type(t), position(p) {}
    void Initialize(BulletFactory*, ItemType) override {}
    void SelfDestroy() override {}
    glm::vec3 Position() const override { return position; }
    glm::vec3 Direction() const override { return {0, 0, 0}; }  // a degenerate direction must not break the blood
    bool IsExplosion() const override { return false; }
    std::shared_ptr<BulletExplosionForce> ExplosionForce() const override { return nullptr; }
    ItemType PlayerWeaponType() const override { return type; }
    ItemType type;
    glm::vec3 position;
};

// A neighbour that counts the alerts it hears.
class ListeningEnemy : public EnemyController {
public:
    // Goes up by one for each alert call, so a test can tell two alerts from one, not just whether
    // an alert came.
    int alerts = 0;
    void OnAllyDamagedInAggroRadius() override { ++alerts; }
    EnemyType GetEnemyType() const override { return EnemyType::Normal; }

protected:
    // Empty overrides let a listener live without the health, weapon and navigation parts that a
    // template enemy gets.
    void Init() override {}
    void RegisterBehaviors() override {}
    void OnDie(IBullet*) override {}
};

// Builds a playable corner of the game for each test: level, nav mesh, pools, pickup store, quests
// and a living player. Tests spawn with Make, run frames until the enemy is awake, then hurt it
// through Health.
class EnemyShooterTest : public SceneFixture {
protected:
    // The order matters: data tables are loaded before the templates are registered, and the level
    // is spawned before the nav mesh is built from it. The player comes last.
    void SetUp() override {
        SceneFixture::SetUp();
        GlobalEventManager::ResetForTests();
        std::ifstream layers(std::string(GAME_DATA_DIR) + "/physics_layers.json");
        engine::PhysicsLayers::LoadFromJson(nlohmann::json::parse(layers));
        // Profiles outlive a single test, so they are loaded just when "enemy" cannot be found
        // yet.
        if (!engine::RigProfile::Find("enemy")) engine::RigProfile::LoadAll(std::string(GAME_DATA_DIR) + "/rig.json");
        // A fixed seed makes the draws that no test scripts come out the same on each run.
        engine::Random::InitState(5);
        EnemyDataTable::Load(std::string(GAME_DATA_DIR) + "/enemies.json");
        EnemyTemplates::RegisterTypes(nullptr);
        CollectibleTemplates::Register();
        TestLevel::Load().Spawn(*scene);
        auto* surface = scene->CreateGameObject("NavSurface")->AddComponent<engine::NavMeshSurface>();
        // Bit 12 alone is set, so the mesh is built from objects on layer 12 and nothing else.
        surface->layerMask = 1u << 12;
        EXPECT_TRUE(surface->BuildNavMesh());

        auto* services = scene->CreateGameObject("Services");
        auto* poolObject = scene->CreateGameObject("Pools");
        // The object is inactive while the pooler is added and its list filled. Activating it
        // afterwards wakes the pooler with the pools already in place; waking it earlier would
        // show it an empty list.
        poolObject->SetActive(false);
        auto* pooler = poolObject->AddComponent<ObjectPooler>();
        pooler->pools = {{ObjectPooler::DamageText, CollectibleTemplates::DamageText, 4},
                         {ObjectPooler::BloodHit, CollectibleTemplates::BloodHit, 4}};
        poolObject->SetActive(true);
        store = services->AddComponent<CollectibleInventory>();
        store->_prefabs = Prefabs({CollectibleTemplates::Money, CollectibleTemplates::Keys, CollectibleTemplates::LootboxLvlUp});
        store->Construct(services->AddComponent<Bank>());
        store->Init(nullptr);
        // Enemies are parented to this object and dropped pickups land under it too, which is why
        // Pickups can count them among its children.
        area = scene->CreateGameObject("Area");
        store->SetNewRootArea(&area->transform());
        services->AddComponent<QuestManager>()->Init();
        // This observer and the kill listener below both capture the fixture, so TearDown has to
        // remove them before the fixture is gone.
        QuestManager::progressObserver = [this](QuestType t, int) { quests.push_back(t); };
        GlobalEventManager::OnEnemyKilled.AddListener([this] { ++kills; });

        auto* p = scene->CreateGameObject("Player");
        // The far corner from the usual enemy spot at (-16, -16), about 45 units away. Tests that
        // need the player noticed move it closer themselves.
        p->transform().SetPosition({16, 0, 16});
        player = p->AddComponent<PlayerController>();
        auto* health = p->AddComponent<PlayerHealth>();
        health->SetMaxValue(500);
        health->SetIsDead(false);
        player->_health = health;
        PlayerController::Instance = player;
    }
    // The static hooks and instances are dropped first and the scene last, so nothing static still
    // points at objects the scene destroys. Clearing the random script keeps unused rolls from
    // reaching the next test.
    void TearDown() override {
        QuestManager::progressObserver = nullptr;
        QuestManager::instance.Reset();
        PlayerController::Instance.Reset();
        CollectibleInventory::Instance.Reset();
        ObjectPooler::instance.Reset();
        GlobalEventManager::ResetForTests();
        engine::Random::ClearScript();
        SceneFixture::TearDown();
    }
    // Returns null when nothing was spawned or the object has no EnemyShooter. The enemy is not
    // awake on return: callers run two frames before relying on its health, bar or keys.
    EnemyShooter* Make(const char* kind, glm::vec3 at, int keys = 0, std::optional<float> facing = {}) {
        EnemyPlacement placement;
        placement.kind = kind;
        placement.position = at;
        placement.keys = keys;
        placement.facing = facing;
        engine::GameObject* go = EnemyTemplates::Spawn(*scene, &area->transform(), placement, "test");
        return go ? go->GetComponent<EnemyShooter>() : nullptr;
    }
    // The capsule is what makes a listener findable, because the ally alert searches for
    // colliders.
    ListeningEnemy* Listener(glm::vec3 at) {
        auto* go = scene->CreateGameObject("Listener", &area->transform());
        go->SetLayer(10);
        go->transform().SetPosition(at);
        go->AddComponent<engine::CapsuleCollider>();
        return go->AddComponent<ListeningEnemy>();
    }
    static EnemyHealth* Health(EnemyShooter* e) { return e->_health.Get(); }
    // Counts direct children of the area by exact name. Destroyed objects can stay in the child
    // list for a while, so they are left out.
    int Pickups(const char* name) {
        int n = 0;
        for (engine::Transform* t : area->transform().Children())
            if (t->gameObject().Name() == name && !t->gameObject().IsDestroyed()) ++n;
        return n;
    }

    CollectibleInventory* store = nullptr;
    engine::GameObject* area = nullptr;
    PlayerController* player = nullptr;
    // Quest types in the order they were reported, so a test can compare the whole sequence.
    std::vector<QuestType> quests;
    int kills = 0;
};

// Health scales with the level: for "Fat" at level 4 it is 100 * 4 * 5 = 2000, and the bar shows
// the level, "4", not the health.
TEST_F(EnemyShooterTest, WakesOnTheMeshWithFullHealthAndItsLevelOnTheBar) {
    // Set before the spawn, since the enemy takes its level into its health as it is made and
    // woken.
    SharedData::EnemyLevel = 4;
    EnemyShooter* e = Make("Fat", {-16, 0, -16});
    ASSERT_NE(e, nullptr);
    Frames(2, 0.02f);
    ASSERT_TRUE(e->IsAwake());
    EXPECT_TRUE(e->_navigation->Agent()->IsOnNavMesh());
    EXPECT_EQ(Health(e)->maxHealth, 100 * 4 * 5);
    EXPECT_EQ(Health(e)->health, Health(e)->maxHealth);
    EXPECT_EQ(e->GetEnemyType(), EnemyType::Fat);
    EXPECT_EQ(Health(e)->_healthBar->_valueTMP->GetText(), "4");
    // The level is shared static state, so it is put back before other tests spawn enemies.
    SharedData::ResetForTests();
}

TEST_F(EnemyShooterTest, AnOverkillLeavesZeroShowsTheFullDamageAndKillsOnceEvenWithASecondBullet) {
    EnemyShooter* e = Make("Normal", {-16, 0, -16});
    Frames(2, 0.02f);
    engine::Random::ScriptInts({24});  // the money roll: a drop
    TestBullet first(ItemType::Shotgun), second(ItemType::Pistol);
    // Both hits land in the same frame, with no update between them. The first already kills, so
    // the second must add no kill, no quest and no coins.
    Health(e)->TakeDamage(100000, false, &first);
    Health(e)->TakeDamage(50, true, &second);
    EXPECT_EQ(Health(e)->health, 0);
    EXPECT_TRUE(e->IsDead());
    EXPECT_EQ(kills, 1);
    // One kill reports three quests in this order: any enemy, its type, then the weapon of the
    // killing bullet. A Pistol entry here would mean that the second bullet counted.
    EXPECT_EQ(quests, (std::vector<QuestType>{QuestType::KillEnemies, QuestType::KillEnemiesNormal,
                                              QuestType::KillEnemiesWithЗShotgun}));
    EXPECT_EQ(Pickups("Money"), 3);
    EXPECT_FALSE(Health(e)->SelfCollider()->Enabled());
    // The text shows the damage dealt, 100000, not the smaller amount of health that was left to
    // lose.
    bool shown = false;
    for (auto* t : scene->FindObjectsOfType<engine::WorldText>()) shown |= t->text == "-100000";
    EXPECT_TRUE(shown);
    // Later updates of the dead enemy must not raise the kill event again.
    Frames(3, 0.02f);
    EXPECT_EQ(kills, 1);
}

TEST_F(EnemyShooterTest, MoneyDropsOnARollUnderTwentyFiveAndAlwaysForAnElite) {
    struct Case {
        const char* kind;
        int roll;
        int coins;
    };
    // The limit is tested on both sides: 24 drops three coins and 25 drops none. The elite drops
    // its three even on 99.
    for (Case c : {Case{"Normal", 24, 3}, Case{"Normal", 25, 0}, Case{"Elite", 99, 3}}) {
        // Clears the last case's corpse and coins, and the frame after it lets the destruction
        // finish, so each case counts from zero.
        for (engine::Transform* t : area->transform().Children()) scene->Destroy(&t->gameObject());
        Frames(1, 0.02f);
        EnemyShooter* e = Make(c.kind, {-16, 0, -16});
        Frames(2, 0.02f);
        engine::Random::ScriptInts({c.roll});
        TestBullet b;
        Health(e)->TakeDamage(1000000, false, &b);
        EXPECT_EQ(Pickups("Money"), c.coins) << c.kind << " " << c.roll;
        // Drops a roll the case may not have used, so it cannot decide the next one.
        engine::Random::ClearScript();
    }
}

TEST_F(EnemyShooterTest, CarriedKeysHangFromWakeUpAndDropAsPickups) {
    EnemyShooter* carrier = Make("Normal", {-16, 0, -16}, 2);
    EnemyShooter* empty = Make("Normal", {-12, 0, -16}, 0);
    // Waking takes two frames: after the first there is no key model yet, after the second it
    // hangs on the carrier.
    Frames(1, 0.02f);
    EXPECT_EQ(carrier->_keyDrop->KeyModel(), nullptr);  // not before the wake-up
    Frames(1, 0.02f);
    ASSERT_NE(carrier->_keyDrop->KeyModel(), nullptr);
    EXPECT_EQ(empty->_keyDrop->KeyModel(), nullptr);
    // One roll for each of the two kills below.
    engine::Random::ScriptInts({99, 99});  // no money
    TestBullet b;
    Health(carrier)->TakeDamage(1000000, false, &b);
    // The model is switched off, not destroyed, so it can still be read after the death. The keys
    // then lie as two separate pickups.
    EXPECT_FALSE(carrier->_keyDrop->KeyModel()->ActiveSelf());
    EXPECT_EQ(Pickups("Keys"), 2);
    // An enemy without keys adds none, so the count stays at the carrier's two.
    Health(empty)->TakeDamage(1000000, false, &b);
    EXPECT_EQ(Pickups("Keys"), 2);
}

TEST_F(EnemyShooterTest, HealStopsAtTheMaximum) {
    EnemyShooter* e = Make("Normal", {-16, 0, -16});
    Frames(2, 0.02f);
    TestBullet b;
    Health(e)->TakeDamage(30, false, &b);
    // Without the cap, losing 30 and healing 1000 would end 970 above the maximum.
    Health(e)->Heal(1000);
    EXPECT_EQ(Health(e)->health, Health(e)->maxHealth);
}

TEST_F(EnemyShooterTest, OneAllyAlertPerFrameReachesNeighboursInClearLineOnly) {
    EnemyShooter* e = Make("Normal", {-12, 0, -12});
    // Four units away with nothing between, while the other listener's line from (-12, -12) to
    // (-4, -4) runs straight through (-8, -8).
    ListeningEnemy* open = Listener({-12, 0, -8});
    ListeningEnemy* hidden = Listener({-4, 0, -4});  // the crate at (-8, -8) lies between
    Frames(2, 0.02f);
    TestBullet b;
    Health(e)->TakeDamage(1, false, &b);
    // A second hit in the same frame is not announced again, so the count below is 1. One frame
    // later the next hit alerts once more.
    Health(e)->TakeDamage(1, false, &b);
    EXPECT_EQ(open->alerts, 1);
    EXPECT_EQ(hidden->alerts, 0);
    Frames(1, 0.02f);
    Health(e)->TakeDamage(1, false, &b);
    EXPECT_EQ(open->alerts, 2);
}

TEST_F(EnemyShooterTest, AnAlertExaminesAtMostTenColliders) {
    EnemyShooter* e = Make("Normal", {-16, 0, -16});
    std::vector<ListeningEnemy*> listeners;
    // Fifteen listeners stand in three rows of five, 1.2 apart, the farthest about 6.5 units from
    // the enemy. That is more than one alert may look at.
    for (int i = 0; i < 15; ++i) listeners.push_back(Listener({-16.0f + (i % 5) * 1.2f, 0, -14.0f + (i / 5) * 1.2f}));
    Frames(2, 0.02f);
    TestBullet b;
    Health(e)->TakeDamage(1, false, &b);
    int heard = 0;
    for (auto* l : listeners) heard += l->alerts;
    // Ten is the cap on colliders examined. The lower bound of 8 leaves room for up to two of
    // those places going to something other than a listener.
    EXPECT_LE(heard, 10);
    EXPECT_GE(heard, 8);
}

TEST_F(EnemyShooterTest, AHitFromBehindTurnsAnIdleEnemyToTheChase) {
    EnemyShooter* e = Make("Normal", {-16, 0, -16}, 0, 0.0f);  // facing +z
    player->transform().SetPosition({-16, 0, -19});                // behind, within range
    // Being 3 units behind is not enough to be noticed: the enemy is still idle after four frames,
    // so the change to Chase below comes from the hit itself, within the same call.
    Frames(4, 0.02f);
    EXPECT_EQ(e->CurrentState(), EnemyState::Idle);
    TestBullet b;
    Health(e)->TakeDamage(1, false, &b);
    EXPECT_EQ(e->CurrentState(), EnemyState::Chase);
}

TEST_F(EnemyShooterTest, AnEnemyKilledDuringItsAttackFiresNothingMore) {
    // Registered before the spawn, so that the enemy is made with a weapon.
    WeaponTemplates::Register(GAME_DATA_DIR);
    EnemyShooter* e = Make("Normal", {-16, 0, -16}, 0, 0.0f);
    ASSERT_NE(e->_weapon.Get(), nullptr);
    // A delay of 0.4 s is 20 frames between the start of the attack and its shot, which leaves
    // time to kill the enemy in between.
    e->_weapon->_attackHitDelay = 0.4f;
    player->transform().SetPosition({-16, 0, -12});
    int frames = 0;
    while (!e->_weapon->IsStartedAttack() && frames < 200) Frames(1, 0.02f), ++frames;
    ASSERT_TRUE(e->_weapon->IsStartedAttack());
    // Read after the attack has started but before its shot, so any later shot would show as a
    // lower count.
    int ammo = e->_weapon->CurrentAmmo();
    Frames(5, 0.02f);  // 0.1 s into the attack
    TestBullet b;
    Health(e)->TakeDamage(1000000, false, &b);
    // One second, well past the 0.3 s that were left of the delay, so a shot still pending would
    // have come by now.
    Frames(50, 0.02f);
    EXPECT_EQ(e->_weapon->CurrentAmmo(), ammo);
    EXPECT_FALSE(e->_weapon->IsStartedAttack());
}

// An unknown kind still gives a working enemy, and the error log names the kind in quotes so that
// the bad data can be found.
TEST_F(EnemyShooterTest, AnUnknownKindIsMadeAsANormal) {
    EnemyShooter* e = Make("Dragon", {-16, 0, -16});
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetEnemyType(), EnemyType::Normal);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "\"Dragon\""));
}

}  // namespace
