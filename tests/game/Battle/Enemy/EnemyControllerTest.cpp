// The enemy state machine over recording behaviours, stepped frame by frame.
#include "Battle/Bullets/IBullet.h"
#include "Battle/Enemy/EnemyController.h"
#include "GlobalEventManager.h"
#include "Quests/QuestManager.h"
#include "support/SceneFixture.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// One log shared by the enemy and its behaviours, so the order of calls across different
// behaviours can be compared as a single list.
struct Recorder {
    std::vector<std::string> log;
};

// One behaviour for every state; its tick answers with `next` (the argument when unset).
class FakeBehaviour : public IEnemyIdle,
                      public IEnemyPatrol,
                      public IEnemyChase,
                      public IEnemyAttack,
                      public IEnemySpecialAttack {
public:
    // Keeps a reference to the recorder, which must outlive the behaviour; the fixture owns it as
    // a member and tears the scene down first.
    FakeBehaviour(Recorder& r, std::string name) : _r(r), _name(std::move(name)) {}
    void StartBehaviour() override { _r.log.push_back(_name + ".start"); }
    void EndBehaviour() override { _r.log.push_back(_name + ".end"); }
    EnemyState Idle(EnemyState s) override { return Tick(s); }
    EnemyState Patrol(EnemyState s) override { return Tick(s); }
    EnemyState Chase(EnemyState s) override { return Tick(s); }
    EnemyState Attack(EnemyState s) override { return Tick(s); }
    EnemyState SpecialAttack(EnemyState s) override { return Tick(s); }
    // Not cleared after a tick, so a set value is returned on each later tick too.
    std::optional<EnemyState> next;

private:
    // Writes the log entry before answering, so a tick that asks for another state shows up ahead
    // of the end and start it causes.
    EnemyState Tick(EnemyState s) {
        _r.log.push_back(_name + ".tick");
        return next.value_or(s);
    }
    Recorder& _r;
    std::string _name;
};

// Carries a weapon type to OnDie; the other overrides are there just to satisfy the interface.
class FakeBullet : public IBullet {
public:
    explicit FakeBullet(ItemType t) : type(t) {}
    void Initialize(BulletFactory*, ItemType) override {}
    void SelfDestroy() override {}
    glm::vec3 Position() const override { return {}; }
    glm::vec3 Direction() const override { return {0, 0, 1}; }
    bool IsExplosion() const override { return false; }
    std::shared_ptr<BulletExplosionForce> ExplosionForce() const override { return nullptr; }
    ItemType PlayerWeaponType() const override { return type; }
    ItemType type;
};

// A concrete controller whose hooks log and whose protected calls are opened to the test through
// Request and Die. The settings below are read at wake-up in the second frame, so a test must
// change them before that.
class FakeEnemy : public EnemyController {
public:
    Recorder* r = nullptr;
    EnemyType type = EnemyType::Normal;
    EnemyState startState = EnemyState::Idle;
    bool withIdle = true, withPatrol = true, withChase = true, withAttack = true, withSpecial = false;
    // Held by their concrete type so a test can set next; they stay null until RegisterBehaviors
    // runs.
    std::shared_ptr<FakeBehaviour> idle, patrol, chase, attack, special;

    void OnAllyDamagedInAggroRadius() override { ChaseByDamage(); }
    EnemyType GetEnemyType() const override { return type; }
    void Request(EnemyState s) { SetEnemyState(s); }
    void Die(IBullet* b) { OnDie(b); }

protected:
    // Writes the state value directly instead of through SetEnemyState, so this hook itself ends
    // and starts nothing; the start of the chosen behaviour is logged after "init".
    void Init() override {
        _currentState.SetValue(startState);
        r->log.push_back("init");
    }
    void RegisterBehaviors() override {
        // A flag that is off gives a null pointer, which is still passed to the setter and stands
        // for a state without behaviour.
        auto make = [&](bool on, const char* n) { return on ? std::make_shared<FakeBehaviour>(*r, n) : nullptr; };
        idle = make(withIdle, "idle");
        patrol = make(withPatrol, "patrol");
        chase = make(withChase, "chase");
        attack = make(withAttack, "attack");
        special = make(withSpecial, "special");
        SetIdle(idle);
        SetPatrol(patrol);
        SetChase(chase);
        SetAttack(attack);
        SetSpecialAttack(special);
    }
    // The dead flag makes repeated hits count once. Unsubscribing comes before the reports, so a
    // later area teardown no longer reaches this enemy.
    void OnDie(IBullet* b) override {
        if (dead) return;
        dead = true;
        Unsubscribe();
        SendQuestProgressKillEnemiesAndBosses(type);
        // A boss counts toward the kill and boss quests but not toward the one for the weapon
        // used.
        if (type != EnemyType::Boss) SendQuestProgressKillEnemiesWith(b);
        // Leaving the current state ends its behaviour; the death test below expects that end with
        // no start of the chase after it.
        SetEnemyState(EnemyState::Chase);
        GlobalEventManager::EnemyKilled();
    }
    bool dead = false;
};

class EnemyControllerTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The event lists are static, so each test begins and ends with empty ones.
        GlobalEventManager::ResetForTests();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        // Runs after the scene is gone, so enemies that unsubscribe while being destroyed still
        // find the lists as they left them.
        GlobalEventManager::ResetForTests();
        // The observer captures a test's local variables by reference, and those no longer exist
        // at this point.
        QuestManager::progressObserver = nullptr;
        QuestManager::instance.Reset();
    }
    // Adds the enemy and sets it up before a frame runs, in time for the wake-up that reads the
    // recorder and the flags.
    FakeEnemy* Place(bool idle = true) {
        auto* go = scene->CreateGameObject("Enemy");
        auto* e = go->AddComponent<FakeEnemy>();
        e->r = &rec;
        e->withIdle = idle;
        return e;
    }
    // Returns the log and empties it in one step, so each check sees just the entries since the
    // last Take.
    std::vector<std::string> Take() { return std::exchange(rec.log, {}); }
    Recorder rec;
};

using Log = std::vector<std::string>;

TEST_F(EnemyControllerTest, WakesInTheSecondFrameTicksFromTheThirdAndIgnoresTheSameState) {
    FakeEnemy* e = Place();
    Frames(1);
    EXPECT_EQ(Take(), Log{});
    Frames(1);
    // The second frame registers, initialises and starts the behaviour but does not tick it;
    // ticking begins with the third.
    EXPECT_EQ(Take(), (Log{"init", "idle.start"}));
    Frames(2);
    EXPECT_EQ(Take(), (Log{"idle.tick", "idle.tick"}));
    e->Request(EnemyState::Idle);
    EXPECT_EQ(Take(), Log{});
}

TEST_F(EnemyControllerTest, ChangeFromATickEndsThenStartsThenOnlyTheNewTickRuns) {
    FakeEnemy* e = Place();
    Frames(2);
    Take();
    // The change happens inside the tick that asks for it, while the first chase tick waits for
    // the next frame.
    e->idle->next = EnemyState::Chase;
    Frames(1);
    EXPECT_EQ(Take(), (Log{"idle.tick", "idle.end", "chase.start"}));
    Frames(2);
    EXPECT_EQ(Take(), (Log{"chase.tick", "chase.tick"}));
    EXPECT_EQ(e->CurrentState(), EnemyState::Chase);
}

TEST_F(EnemyControllerTest, AreaTeardownDuringAttackStartsIdleWithoutTheAttackEnd) {
    FakeEnemy* e = Place();
    Frames(2);
    e->Request(EnemyState::Attack);
    Take();
    GlobalEventManager::AreaDestroy();
    // The attack gets no end call here, so cleanup that it does in EndBehaviour can't be counted
    // on when an area is torn down.
    EXPECT_EQ(Take(), (Log{"idle.start"}));
    EXPECT_EQ(e->CurrentState(), EnemyState::Idle);
}

TEST_F(EnemyControllerTest, MissingBehaviourWarnsAndFallsBackToIdle) {
    FakeEnemy* e = Place();
    Frames(2);
    Take();
    // The special attack is off by default, so its slot is null. Idle is ended for the change and
    // started again by the fallback, which gives the pair below.
    e->Request(EnemyState::SpecialAttack);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Требуемое поведение не установлено!"));
    EXPECT_EQ(e->CurrentState(), EnemyState::Idle);
    EXPECT_EQ(Take(), (Log{"idle.end", "idle.start"}));
}

TEST_F(EnemyControllerTest, MissingIdleStaysIdleWithoutATick) {
    FakeEnemy* e = Place(false);
    // Frames three and four would tick an idle behaviour; without one they must pass quietly, and
    // the single warning shows that it isn't repeated each frame.
    Frames(4);
    EXPECT_EQ(Take(), (Log{"init"}));
    EXPECT_EQ(e->CurrentState(), EnemyState::Idle);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 1);
}

TEST_F(EnemyControllerTest, AllyAlertBeforeWakeUpIsHarmlessAndInitWritesTheStartingState) {
    FakeEnemy* e = Place();
    e->startState = EnemyState::Patrol;
    Frames(1);
    // The behaviours are not registered yet, so the alert changes the state value and starts
    // nothing. Init then overwrites it with Patrol.
    e->OnAllyDamagedInAggroRadius();
    EXPECT_EQ(e->CurrentState(), EnemyState::Chase);
    Frames(1);
    EXPECT_EQ(Take(), (Log{"init", "patrol.start"}));
    // The same alert after wake-up makes a full transition.
    e->OnAllyDamagedInAggroRadius();
    EXPECT_EQ(Take(), (Log{"patrol.end", "chase.start"}));
}

TEST_F(EnemyControllerTest, DeathEndsTheCurrentBehaviourAndNothingTicksAfter) {
    FakeEnemy* e = Place();
    e->withSpecial = true;
    Frames(2);
    e->Request(EnemyState::SpecialAttack);
    Take();
    int kills = 0;
    GlobalEventManager::OnEnemyKilled.AddListener([&] { ++kills; });
    FakeBullet b(ItemType::Pistol);
    e->Die(&b);
    // The second death must add neither a log entry nor a kill.
    e->Die(&b);
    EXPECT_EQ(Take(), (Log{"special.end"}));
    Frames(3);
    EXPECT_EQ(Take(), Log{});
    EXPECT_EQ(kills, 1);
    GlobalEventManager::AreaDestroy();
    EXPECT_EQ(Take(), Log{});
}

TEST_F(EnemyControllerTest, DestructionUnsubscribesTwiceHarmlessly) {
    FakeEnemy* e = Place();
    Frames(2);
    FakeBullet b(ItemType::Pistol);
    e->Die(&b);
    // Death has already unsubscribed the enemy, so its destruction does so a second time.
    scene->Destroy(&e->gameObject());
    Frames(2);
    GlobalEventManager::AreaDestroy();
    EXPECT_EQ(GlobalEventManager::OnAreaDestroy.ListenerCount(), 0u);
}

TEST_F(EnemyControllerTest, KillQuestsByTypeAndKillingWeapon) {
    auto* qgo = scene->CreateGameObject("Quests");
    qgo->AddComponent<QuestManager>()->Init();
    std::vector<QuestType> calls;
    // Sees each progress report in order; every one must add exactly 1.
    QuestManager::progressObserver = [&](QuestType t, int amount) {
        EXPECT_EQ(amount, 1);
        calls.push_back(t);
    };
    using Q = QuestType;
    // The order counts: first the general kill, then the type, then the weapon. NormalMelee and
    // Fat count as normal enemies, a boss gets no weapon entry, and Head has no weapon quest. The
    // letter before the weapon in the quest names is Cyrillic, so copy it rather than type a 3.
    const std::vector<std::tuple<EnemyType, ItemType, std::vector<Q>>> cases = {
        {EnemyType::Boss, ItemType::Shotgun, {Q::KillEnemies, Q::DefeatBosses}},
        {EnemyType::Elite, ItemType::Shotgun, {Q::KillEnemies, Q::KillEnemiesElite, Q::KillEnemiesWithЗShotgun}},
        {EnemyType::Normal, ItemType::Pistol, {Q::KillEnemies, Q::KillEnemiesNormal, Q::KillEnemiesWithЗPistol}},
        {EnemyType::NormalMelee, ItemType::Rifle, {Q::KillEnemies, Q::KillEnemiesNormal, Q::KillEnemiesWithЗRifle}},
        {EnemyType::Fat, ItemType::Grenade, {Q::KillEnemies, Q::KillEnemiesNormal, Q::KillEnemiesWithЗGrenade}},
        {EnemyType::Normal, ItemType::Head, {Q::KillEnemies, Q::KillEnemiesNormal}},
    };
    for (const auto& [type, weapon, expected] : cases) {
        // Each case needs a new enemy, as one that has died ignores further deaths.
        FakeEnemy* e = Place();
        e->type = type;
        Frames(2);
        calls.clear();
        FakeBullet b(weapon);
        e->Die(&b);
        EXPECT_EQ(calls, expected) << int(type) << " " << int(weapon);
    }
}

}  // namespace
