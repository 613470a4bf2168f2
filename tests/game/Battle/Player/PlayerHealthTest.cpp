/*
 * Checks the player's health on a bare object, without the character around it. SetUp wires a
 * collider and a health bar by hand and records hits, deaths and the global kill through
 * listeners. Most tests set a maximum, clear the dead flag, apply damage or healing and then
 * compare the number, the bar's text and the recorded events. The order counts, because clearing
 * the dead flag on a character without health ends the battle.
 */
#include "Battle/Player/PlayerHealth.h"

#include <limits>

#include "GlobalEventManager.h"
#include "engine/physics/CapsuleCollider.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

class PlayerHealthTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The global events outlive a single test, and the listener added below captures this
        // fixture. They are therefore reset here and again in TearDown, before the fixture goes
        // away.
        GlobalEventManager::ResetForTests();
        GameObject* go = scene->CreateGameObject("Health");
        collider = go->AddComponent<CapsuleCollider>();
        health = go->AddComponent<PlayerHealth>();
        GameObject* barObject = scene->CreateGameObject("Bar", &go->transform());
        canvas = barObject->AddComponent<ui::Canvas>();
        canvas->SetEnabled(false);
        bar = barObject->AddComponent<HealthBar>();
        bar->_canvas = canvas;
        bar->_currentSlider = scene->CreateGameObject("Fill", &barObject->transform())->AddComponent<ui::Slider>();
        text = scene->CreateGameObject("Value", &barObject->transform())->AddComponent<ui::Text>();
        bar->_valueTMP = text;
        health->_healthBar = bar;
        health->_collider = collider;
        // The collider and the bar's canvas start switched off, so a test can tell that setting
        // the maximum turned them on.
        collider->SetEnabled(false);
        health->OnTakeDamage.AddListener([this](int d, bool c) { hits.emplace_back(d, c); });
        health->OnDie.AddListener([this](IBullet*) { ++deaths; });
        GlobalEventManager::OnPlayerKilled.AddListener([this] { ++killed; });
    }
    void TearDown() override {
        GlobalEventManager::ResetForTests();
        SceneFixture::TearDown();
    }
    // At full health and in play.
    void Start(int max) {
        // The maximum goes first, so that there is health when the dead flag is cleared.
        health->SetMaxValue(max);
        health->SetIsDead(false);
    }

    CapsuleCollider* collider = nullptr;
    PlayerHealth* health = nullptr;
    HealthBar* bar = nullptr;
    ui::Canvas* canvas = nullptr;
    ui::Text* text = nullptr;
    // The damage and the second argument of TakeDamage for each hit raised, in order.
    std::vector<std::pair<int, bool>> hits;
    int deaths = 0;
    int killed = 0;
};

TEST_F(PlayerHealthTest, MaximumShowsTheBarAndArmsTheCollider) {
    EXPECT_TRUE(health->IsDead()) << "the dead flag starts set";
    health->SetMaxValue(507);
    EXPECT_EQ(health->CurrentHealth(), 507);
    EXPECT_TRUE(health->IsFullHealth());
    EXPECT_TRUE(canvas->Enabled());
    EXPECT_TRUE(collider->Enabled());
    EXPECT_EQ(text->GetText(), "507");
}

// The health goes from 100 to 100, 40 and 0. A hit of 0 still raises its event, and a hit equal to
// what is left is enough to kill.
TEST_F(PlayerHealthTest, HitsClampAndExactlyTheRemainingHealthKills) {
    Start(100);
    health->TakeDamage(0, false, nullptr);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], std::make_pair(0, false));
    EXPECT_TRUE(health->IsDamageTaken()) << "a hit of 0 still counts";
    health->TakeDamage(60, true, nullptr);
    EXPECT_EQ(health->CurrentHealth(), 40);
    EXPECT_EQ(text->GetText(), "40");
    EXPECT_EQ(deaths, 0);
    health->TakeDamage(40, false, nullptr);
    EXPECT_EQ(health->CurrentHealth(), 0);
    EXPECT_TRUE(health->IsDead());
    EXPECT_FALSE(collider->Enabled());
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(killed, 0) << "the controller raises the global death after its ragdoll";
}

TEST_F(PlayerHealthTest, NoHitLandsWhileTheCharacterIsNotPlaying) {
    struct Case {
        const char* name;
        bool dead;
        bool inCabin;
    };
    // Each case sets just one of the two flags, so either must block a hit by itself. The 500
    // would kill at a maximum of 100 if it got through.
    for (Case c : {Case{"not started or timed out", true, false}, Case{"riding a cabin", false, true}}) {
        SCOPED_TRACE(c.name);
        health->SetMaxValue(100);
        health->SetIsDead(c.dead);
        health->SetInCabin(c.inCabin);
        hits.clear();
        health->TakeDamage(500, false, nullptr);
        EXPECT_EQ(health->CurrentHealth(), 100);
        EXPECT_TRUE(hits.empty());
        EXPECT_EQ(deaths, 0);
        health->SetInCabin(false);
    }
}

TEST_F(PlayerHealthTest, HealingAndCarriedHealthStayWithinTheMaximum) {
    Start(500);
    health->TakeDamage(100, false, nullptr);
    hits.clear();
    struct Case {
        const char* name;
        int heal;
        int expected;
    };
    // The cases build on each other from 400: 430, then 1430 cut to 500, then 380, then 0. The
    // smallest int has no positive counterpart, so code that negated it would overflow.
    for (Case c : {Case{"a heal", 30, 430}, Case{"past full", 1000, 500}, Case{"a negative heal", -120, 380},
                   Case{"a huge negative heal", std::numeric_limits<int>::min(), 0}}) {
        SCOPED_TRACE(c.name);
        health->Heal(c.heal);
        EXPECT_EQ(health->CurrentHealth(), c.expected);
    }
    EXPECT_TRUE(hits.empty()) << "healing raises no hit";
    EXPECT_EQ(deaths, 0) << "healing to 0 is no death";
    // Carried health is held between 0 and the maximum: 9999 becomes 500 and -3 becomes 0.
    health->SetLastSavedHealth(9999);
    EXPECT_EQ(health->GetLastSavedHealth(), 500);
    health->SetLastSavedHealth(-3);
    EXPECT_EQ(health->GetLastSavedHealth(), 0);
}

// Here the health object raises the global kill itself. No hit was taken, and the dead flag ends
// up set again although the call asked to clear it.
TEST_F(PlayerHealthTest, BringingBackACharacterWithoutHealthEndsTheBattle) {
    health->SetMaxValue(100);
    health->SetLastSavedHealth(0);
    health->SetIsDead(false);
    EXPECT_TRUE(health->IsDead());
    EXPECT_EQ(killed, 1);
    bool warned = false;
    // Other messages may have been captured too, so the whole list is searched.
    for (const auto& e : Log::Captured()) warned |= e.level == LogLevel::Warning && e.message == "У игрока нету здоровья!";
    EXPECT_TRUE(warned);
}

}  // namespace
