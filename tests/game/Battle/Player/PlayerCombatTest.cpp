/*
 * Drives a character through fixed physics steps and checks when it fires, which enemy it picks
 * and what the aim circle shows. SetUp builds a gun panel with one slot and an aim circle. The
 * aiming tests place enemies and walls first and then call Start, which builds the character, puts
 * a counting gun in the slot and begins play. After that they advance the world with Steps and
 * read the step numbers of the gun's requests, or the circle's target and mesh.
 */
#include "Battle/Player/PlayerCombat.h"

#include "Battle/BattleGunPanel.h"
#include "Battle/CharacterAnimation/CharacterAnimationPlayer.h"
#include "Battle/PlayerBattleObjects.h"
#include "Battle/Player/PlayerMovement.h"
#include "Range/AimCircle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/CapsuleCollider.h"
#include "support/PlayerCharacterFixture.h"

using namespace engine;

namespace {

// A gun that only counts the fire requests it gets.
class CountingWeapon : public Weapon {
public:
    // Has to be set before InitForPlayer copies it into the characteristics, which is why Start
    // assigns it ahead of slot->Create.
    float range = 10.0f;
    std::vector<int64_t> requests;  // the fixed step of each request
    void InitForPlayer(Transform*, Collider*, Rarity, float, AdditionalAttributes, ItemType) override {
        characteristics.range = range;
        characteristics.maxAmmo = 8;
        _ammo.SetValue(8);
    }
    // Spends no ammunition itself and only notes the step, so a test can measure the delay between
    // a change of input and a request.
    void Shooting(const glm::vec3&) override { requests.push_back(Time::FrameCount()); }
};

class PlayerCombatTest : public PlayerCharacterFixture {
protected:
    void SetUp() override {
        PlayerCharacterFixture::SetUp();
        // Some tests call TearDown and SetUp again inside a loop on the same fixture object, so
        // pointers from the round before must be dropped. The empty-slot case also relies on gun
        // being null.
        gun = nullptr;
        player = nullptr;
        GameObject* panelObject = scene->CreateGameObject("Panel");
        panel = panelObject->AddComponent<BattleGunPanel>();
        slot = scene->CreateGameObject("Slot", &panelObject->transform())->AddComponent<BattleWeapon>();
        panel->_battleWeapon = {slot};
        circle = scene->CreateGameObject("AimCircle")->AddComponent<AimCircle>();
        PlayerBattleObjects::BuildAimCircle(*scene, *circle);
    }
    // A character at the origin facing +z with a gun of the range, playing.
    void Start(float range, bool withGun = true, WeaponLayerAnimation layer = WeaponLayerAnimation::Handgun) {
        GameObject* go = scene->Build(
            [this](Scene& s, Transform* parent) { return PlayerCharacterTemplate::Build(s, parent, assets); });
        player = go->GetComponent<PlayerController>();
        player->Init(panel, nullptr, &controls, circle, &level->transform());
        Item item;
        item.Type = ItemType::Pistol;
        item.SkinId = withGun ? 1 : 0;
        if (withGun) {
            // The gun hangs under the character's own GunsRoot, so the character has to exist
            // first.
            gun = scene->CreateGameObject("Gun", player->GunsRoot())->AddComponent<CountingWeapon>();
            gun->range = range;
            gun->_layerAnimation = layer;
        }
        bool created = false;
        slot->Create(item, withGun ? gun : nullptr, nullptr, 0.0f, {}, created);
        panel->SelectWeapon(0);
        Steps(1);  // the character's first frame, before its sub-area starts it
        player->StartedInstantly();
    }
    // The capsule stands on the given point: with its centre 0.9 up and a height of 1.8 it reaches
    // from y 0 to 1.8. It has no script, so layer and collider are all it can be found by.
    Transform* Enemy(glm::vec3 at) {
        GameObject* e = scene->CreateGameObject("Enemy");
        e->SetLayer(PhysicsLayers::NameToLayer("Enemy"));
        e->transform().SetPosition(at);
        auto* c = e->AddComponent<CapsuleCollider>();
        c->SetCenter({0.0f, 0.9f, 0.0f});
        c->SetHeight(1.8f);
        c->SetRadius(0.4f);
        return &e->transform();
    }
    // The position is the centre of the box, so a wall 2 high is placed at y 1 to stand on the
    // ground.
    void Wall(glm::vec3 at, glm::vec3 size) {
        GameObject* w = scene->CreateGameObject("Wall");
        w->SetLayer(PhysicsLayers::NameToLayer("Obstacle"));
        w->transform().SetPosition(at);
        w->AddComponent<BoxCollider>()->SetSize(size);
    }
    // Requests are stored in step order, so the first later one is the earliest. A request made in
    // the step `from` itself does not count, and -1 means there was none.
    int64_t FirstRequestStep(int64_t from) const {
        for (int64_t f : gun->requests)
            if (f > from) return f - from;
        return -1;
    }

    BattleGunPanel* panel = nullptr;
    BattleWeapon* slot = nullptr;
    AimCircle* circle = nullptr;
    PlayerController* player = nullptr;
    CountingWeapon* gun = nullptr;
};

TEST_F(PlayerCombatTest, FireComesAfterTheCountdownInTheCone) {
    Enemy({0.0f, 0.0f, 6.0f});
    Start(10.0f);
    int64_t start = Time::FrameCount();
    Steps(3);
    EXPECT_EQ(FirstRequestStep(start), 2) << "a new character already aiming fires at its second step";

    controls.move = {0.0f, 0.0f, 1.0f};
    Steps(1);
    // The gun has already fired during the first three steps, so the request to measure is the
    // first one past this count.
    size_t before = gun->requests.size();
    controls.move = glm::vec3(0.0f);
    int64_t released = Time::FrameCount();
    Steps(10);
    ASSERT_GT(gun->requests.size(), before);
    EXPECT_EQ(gun->requests[before] - released, 9) << "the ninth standing step after moving";
}

// The enemy is 6 away at 20 degrees, about x 2.05 and z 5.64. The first step turns the model 30
// percent of the way, which leaves 20 * 0.7 = 14 degrees, just inside the cone.
TEST_F(PlayerCombatTest, ATargetOutsideTheConeRestartsTheCountdown) {
    // 20 degrees to the right: outside the 15-degree half cone until the first turn.
    float a = glm::radians(20.0f);
    Enemy({6.0f * std::sin(a), 0.0f, 6.0f * std::cos(a)});
    Start(10.0f);
    int64_t start = Time::FrameCount();
    Steps(1);
    EXPECT_FLOAT_EQ(player->GetComponent<PlayerCombat>()->InitialAimDelay(), 0.13f);
    Steps(10);
    EXPECT_EQ(FirstRequestStep(start), 9) << "the eighth step inside the cone";
}

// The hidden enemy is nearer, 4 against about 7.2, so distance alone would pick it in both rounds.
// The wall spans x -1 to 1 at z 2, while the line to the visible enemy passes there at x 1.33 and
// stays clear.
TEST_F(PlayerCombatTest, TheVisibleEnemyWinsUnlessTheGunIsThrown) {
    for (bool grenade : {false, true}) {
        SCOPED_TRACE(grenade ? "grenade" : "pistol");
        TearDown();
        SetUp();
        Transform* hidden = Enemy({0.0f, 0.0f, 4.0f});
        Transform* visible = Enemy({4.0f, 0.0f, 6.0f});
        Wall({0.0f, 1.0f, 2.0f}, {2.0f, 2.0f, 0.3f});
        Start(10.0f, true, grenade ? WeaponLayerAnimation::Grenade : WeaponLayerAnimation::Handgun);
        Steps(2);
        EXPECT_EQ(circle->Target(), grenade ? hidden : visible);
        EXPECT_EQ(circle->ShownMesh(), circle->_redAimNormal);
    }
}

// Both enemies are exactly 5 away (3, 4, 5), so only the order of creation separates them. Five
// steps backwards move the character well under a unit, which keeps the target inside the range of
// 10.
TEST_F(PlayerCombatTest, EqualDistancesKeepTheEarlierColliderAndThePushedStickOnlyMarks) {
    Transform* first = Enemy({-3.0f, 0.0f, 4.0f});
    Enemy({3.0f, 0.0f, 4.0f});
    Start(10.0f);
    Steps(2);
    EXPECT_EQ(circle->Target(), first);
    // Drops what was fired while standing, so the later check sees only requests made with the
    // stick pushed.
    gun->requests.clear();
    controls.move = {0.0f, 0.0f, -1.0f};
    Steps(5);
    EXPECT_EQ(circle->ShownMesh(), circle->_redAimNormal) << "pushed: still marked in range";
    EXPECT_TRUE(gun->requests.empty()) << "but never fired";
    EXPECT_FLOAT_EQ(player->GetComponent<PlayerCombat>()->InitialAimDelay(), 0.15f);
}

// The gun reaches 10, but the circle still marks an enemy at 15 in white and is hidden only for
// the one at 30. An empty slot has range 0, so even an enemy at 3 stays white.
TEST_F(PlayerCombatTest, OutOfRangeBehindAWallOrFarAwayTheCircleShowsWhatTheSearchSaw) {
    struct Case {
        const char* name;
        glm::vec3 enemy;
        bool wall;
        bool gun;
        bool shown;
    };
    for (Case c : {Case{"beyond the range", {0, 0, 15}, false, true, true}, Case{"behind a wall", {0, 0, 6}, true, true, true},
                   Case{"an empty slot", {0, 0, 3}, false, false, true}, Case{"beyond 25", {0, 0, 30}, false, true, false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Transform* enemy = Enemy(c.enemy);
        if (c.wall) Wall({0.0f, 1.0f, 3.0f}, {3.0f, 2.0f, 0.3f});
        Start(10.0f, c.gun);
        Steps(3);
        EXPECT_EQ(circle->IsShown(), c.shown);
        if (c.shown) {
            EXPECT_EQ(circle->Target(), enemy);
            EXPECT_EQ(circle->ShownMesh(), circle->_whiteAimNormal);
        }
        // Null in the empty-slot round, where Start creates no gun.
        if (gun) {
            EXPECT_TRUE(gun->requests.empty());
        }
        EXPECT_FLOAT_EQ(panel->ActiveRange(), c.gun ? 10.0f : 0.0f);
    }
}

TEST_F(PlayerCombatTest, SlotsBeyondTheInventorysFourAreIgnored) {
    // With the slot from SetUp this makes five, one more than the panel keeps, hence the single
    // error expected below.
    for (int i = 0; i < 4; ++i)
        panel->_battleWeapon.emplace_back(scene->CreateGameObject("Slot", &panel->transform())->AddComponent<BattleWeapon>());
    Log::ClearCaptured();
    panel->Init(nullptr);
    EXPECT_EQ(panel->SlotCount(), 4);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    panel->LoadEquip(nullptr);
    EXPECT_EQ(panel->ActiveWeapon(), 0);
}

}  // namespace
