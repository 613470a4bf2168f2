// The battle header's boxes and name, and the floating damage and message texts.
#include "Battle/BattleLevelUI.h"
#include "Battle/BattleTextDisplayer.h"
#include "Battle/CollectibleInventory.h"
#include "Battle/CollectibleTemplates.h"
#include "ObjectPooler.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/SceneFixture.h"

#include <glm/gtc/quaternion.hpp>

#include <tuple>

namespace {

// The pooler instance and the scripted random draws are static, so this fixture clears them after
// each test. Its builders wire the components by hand, with no level loaded.
class BattleHeaderTest : public SceneFixture {
protected:
    void TearDown() override {
        // Both resets run before the base teardown, while the scene and its pooler still exist.
        // Scripted draws left over would otherwise feed the next test.
        ObjectPooler::instance.Reset();
        engine::Random::ClearScript();
        SceneFixture::TearDown();
    }
    // Builds a header with five boxes and a name text. The three sprites are separate objects kept
    // in the fixture, so a test can tell the box states apart by comparing pointers.
    BattleLevelUI* MakeHeader() {
        auto* go = scene->CreateGameObject("Header");
        auto* header = go->AddComponent<BattleLevelUI>();
        empty = std::make_shared<engine::ui::Sprite>();
        complete = std::make_shared<engine::ui::Sprite>();
        inProcess = std::make_shared<engine::ui::Sprite>();
        header->_empty = empty;
        header->_complete = complete;
        header->_inProcess = inProcess;
        for (int i = 0; i < 5; ++i)
            header->_areaBoxes.emplace_back(scene->CreateGameObject("Box", &go->transform())->AddComponent<engine::ui::Image>());
        header->_areaTMP = scene->CreateGameObject("AreaName", &go->transform())->AddComponent<engine::ui::Text>();
        return header;
    }
    // Builds a pooler with the given number of damage texts. The object stays inactive while the
    // component is added, so that the pools list is already filled when the pooler becomes active.
    ObjectPooler* MakePool(int texts) {
        CollectibleTemplates::Register();
        auto* go = scene->CreateGameObject("Pools");
        go->SetActive(false);
        auto* pooler = go->AddComponent<ObjectPooler>();
        pooler->pools = {{ObjectPooler::DamageText, CollectibleTemplates::DamageText, texts}};
        go->SetActive(true);
        return pooler;
    }
    std::shared_ptr<engine::ui::Sprite> empty, complete, inProcess;
};

TEST_F(BattleHeaderTest, BoxesShowDoneInPlayAndAheadAndNoneInABossSubArea) {
    BattleLevelUI* header = MakeHeader();
    // Index 1 of 3 sub-areas: box 0 is complete, box 1 in process, box 2 empty, and boxes 3 and 4
    // are hidden because they lie past the count.
    header->UpdateAreaBoxes(1, 3, false);
    std::vector<engine::ui::SpriteRef> expected = {complete, inProcess, empty};
    for (int i = 0; i < 5; ++i) {
        engine::ui::Image* box = header->_areaBoxes[size_t(i)].Get();
        EXPECT_EQ(box->gameObject().ActiveSelf(), i < 3) << i;
        if (i < 3) {
            EXPECT_EQ(box->sprite, expected[size_t(i)]) << i;
        }
    }
    // The boss flag wins over the count: three sub-areas are passed, yet no box stays on.
    header->UpdateAreaBoxes(0, 3, true);
    for (auto& box : header->_areaBoxes) EXPECT_FALSE(box->gameObject().ActiveSelf());
}

TEST_F(BattleHeaderTest, TheNameTableAndTheAreaName) {
    // The indices count from zero and the shown numbers from one, so (0, 2) reads 1-3.
    EXPECT_EQ(BattleLevelUI::AreaName(0, 2), "AREA 1-3");
    BattleLevelUI* header = MakeHeader();
    auto* store = scene->CreateGameObject("Store")->AddComponent<CollectibleInventory>();
    // training complete, boss -> name, label
    const std::vector<std::tuple<bool, bool, std::string, std::string>> rows = {
        {false, false, "TUTORIAL", "TUTORIAL"},
        {false, true, "TUTORIAL", ""},
        {true, true, "BOSS DUNGEON", ""},
        {true, false, "AREA 2-4", "AREA 2-4"},
    };
    // The store and the label are checked apart because a boss sub-area still records a name while
    // its label is emptied. The binding named complete hides the fixture's sprite of that name
    // inside this loop.
    for (const auto& [complete, boss, name, label] : rows) {
        header->UpdateAreaName(1, 3, boss, complete, store);
        EXPECT_EQ(store->CurrentAreaName(), name);
        EXPECT_EQ(header->_areaTMP->GetText(), label);
    }
}

TEST_F(BattleHeaderTest, ADamageTextIsPlacedTiltedAndColouredByItsDraws) {
    ObjectPooler* pooler = MakePool(2);
    Frames(1);
    // r = 0.25 (tilt +20), dx = 0.75, dy = 0.5.
    engine::Random::ScriptFloats({0.25f, 1.0f, 1.0f});
    BattleTextDisplayer::DisplayDamageTextInWorld({1, 2, 3}, 28, true);
    // With two texts in the pool, the one just handed out is read from the back of its contents.
    engine::GameObject* text = pooler->PoolContents(ObjectPooler::DamageText).back();
    auto* d = text->GetComponent<BattleTextDisplayer>();
    // The text stands at the given point plus (0.75, 3.5, 0.5).
    EXPECT_TRUE(glm::distance(text->transform().Position(), glm::vec3(1.75f, 5.5f, 3.5f)) < 1e-5f);
    EXPECT_EQ(d->_textTMP->text, "-28");
    EXPECT_EQ(d->_textTMP->color, d->_criticalColor);
    // Turning the x axis and taking its angle gives a signed tilt, so +20 and -20 degrees can be
    // told apart without reading Euler angles.
    glm::vec3 right = d->_textTransform->transform().LocalRotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(glm::degrees(std::atan2(right.y, right.x)), 20.0f, 1e-3f);
    EXPECT_TRUE(glm::distance(d->_textTransform->transform().LocalScale(), glm::vec3(1.6f)) < 1e-5f);
    // A first draw of 0.75 tilts the other way, to -20 degrees, and the non-critical text is plain
    // white.
    engine::Random::ScriptFloats({0.75f, 0.0f, 0.0f});
    BattleTextDisplayer::DisplayDamageTextInWorld({0, 0, 0}, 5, false);
    engine::GameObject* second = pooler->PoolContents(ObjectPooler::DamageText).back();
    auto* d2 = second->GetComponent<BattleTextDisplayer>();
    EXPECT_EQ(d2->_textTMP->color, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    right = d2->_textTransform->transform().LocalRotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(glm::degrees(std::atan2(right.y, right.x)), -20.0f, 1e-3f);
    // The animation straightens, shrinks to 1 and fades; the text hides at 0.55 s.
    Frames(20, 0.02f);
    EXPECT_TRUE(text->ActiveSelf());
    EXPECT_TRUE(glm::distance(d->_textTransform->transform().LocalScale(), glm::vec3(1.0f)) < 1e-4f);
    Frames(10, 0.02f);
    EXPECT_FALSE(text->ActiveSelf());
}

TEST_F(BattleHeaderTest, AReusedTextShowsItsFullTime) {
    ObjectPooler* pooler = MakePool(1);
    Frames(1);
    BattleTextDisplayer::DisplayDamageTextInWorld({0, 0, 0}, 1, false);
    engine::GameObject* text = pooler->PoolContents(ObjectPooler::DamageText).front();
    Frames(10, 0.02f);  // 0.2 s later the same text is handed out again
    BattleTextDisplayer::DisplayDamageTextInWorld({0, 0, 0}, 2, false);
    // The first showing is now 0.7 s old and the second 0.5 s. The text may stay only if the
    // second call stopped the first sequence; three more frames bring the second to 0.56 s.
    Frames(25, 0.02f);  // 0.5 s: the first sequence would have hidden it by now
    EXPECT_TRUE(text->ActiveSelf());
    EXPECT_EQ(text->GetComponent<BattleTextDisplayer>()->_textTMP->text, "-2");
    Frames(3, 0.02f);
    EXPECT_FALSE(text->ActiveSelf());
}

TEST_F(BattleHeaderTest, AMessageRisesAndFadesOverOneAndAHalfSeconds) {
    ObjectPooler* pooler = MakePool(1);
    Frames(1);
    BattleTextDisplayer::DisplayTextInWorld({0, 1, 0}, "NO AMMO", engine::Color(1, 0, 0, 1));
    engine::GameObject* text = pooler->PoolContents(ObjectPooler::DamageText).front();
    auto* d = text->GetComponent<BattleTextDisplayer>();
    EXPECT_TRUE(glm::distance(d->_textTransform->transform().LocalScale(), glm::vec3(0.6f)) < 1e-5f);
    // 50 frames make 1 s, when the text has risen to a local height of 1 but is still on. The next
    // 26 bring it to 1.52 s, just past its end.
    Frames(50, 0.02f);
    EXPECT_NEAR(d->_textTransform->transform().LocalPosition().y, 1.0f, 1e-4f);
    EXPECT_TRUE(text->ActiveSelf());
    Frames(26, 0.02f);
    EXPECT_FALSE(text->ActiveSelf());
    EXPECT_NEAR(d->_textTMP->color.a, 0.0f, 1e-4f);
}

// Covers two ways to have no text: no pooler at all, then a pooler whose pool holds zero texts.
// Both calls must return normally, and the log must name the pool.
TEST_F(BattleHeaderTest, WithoutThePoolNoTextIsShown) {
    BattleTextDisplayer::DisplayDamageTextInWorld({0, 0, 0}, 1, false);
    auto* pooler = MakePool(0);
    (void)pooler;
    Frames(1);
    BattleTextDisplayer::DisplayDamageTextInWorld({0, 0, 0}, 1, false);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "DamageText"));
}

}  // namespace
