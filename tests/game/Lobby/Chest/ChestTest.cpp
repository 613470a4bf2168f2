/*
 * Checks the lobby chest from its level to the end of an opening. Boss victories reach the chest
 * through a global event and change its caption, the save file and the analytics records. An
 * opening rolls an item, plays the box clip under its own camera, then shows the compare popup,
 * and the choice made there closes it all. The tests step frames by hand, so work done within a
 * call can be told apart from work done when the clip ends.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Bank.h"
#include "GlobalEventManager.h"
#include "Item/ItemGenerator.h"
#include "Lobby/Chest/ChestDropChance.h"
#include "Lobby/Chest/LootBoxSound.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "support/LobbyFixture.h"

using namespace engine;

namespace {
class ChestTest : public LobbyFixture {
protected:
    Camera* ChestCamera() const { return Opener()->_chestCamera.Get(); }
    std::string Caption() const { return GetChest()->_chestLevel->GetText(); }
};
}  // namespace

TEST_F(ChestTest, EveryBossVictoryRaisesTheLevelReportsItAndStoresIt) {
    BootFrom("lobby_done.json");
    EXPECT_EQ(Caption(), "LEVEL 1");
    GlobalEventManager::IncrementBoss();
    GlobalEventManager::IncrementBoss();
    // Starting at level 1, two victories report 2 and then 3: the level sent is the one just
    // reached.
    EXPECT_EQ(GetChest()->Level(), 3);
    EXPECT_EQ(Caption(), "LEVEL 3");
    EXPECT_EQ(File().GetInt("chestLevel", 0), 3);
    std::vector<std::string> levels;
    for (const auto& r : AnalyticsRecords()) {
        if (r.name != "chest_lvl") continue;
        ASSERT_EQ(r.parameters.size(), 1u);
        EXPECT_EQ(r.parameters[0].first, "level");
        levels.push_back(std::get<std::string>(r.parameters[0].second));
        EXPECT_FALSE(r.flush);
    }
    EXPECT_EQ(levels, (std::vector<std::string>{"2", "3"}));

    scene->Destroy(&GetChest()->gameObject());
    Frames(1);
    GlobalEventManager::IncrementBoss();
    EXPECT_EQ(File().GetInt("chestLevel", 0), 3) << "a destroyed chest no longer listens";
}

TEST_F(ChestTest, ASavedLevelOutOfRangeIsMendedWithAWarning) {
    struct Case {
        const char* json;
        int level;
        bool warned;
    };
    // Zero and -4 are read as integers, raised to 1 and warned about. The string also ends at
    // level 1 but without that warning, and the largest int is kept as it is.
    const Case cases[] = {
        {R"({"type":"int","value":0})", 1, true},
        {R"({"type":"int","value":-4})", 1, true},
        {R"({"type":"string","value":"seven"})", 1, false},
        {R"({"type":"int","value":2147483647})", std::numeric_limits<int>::max(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        scene.reset();  // its save goes to the file first
        // Progress 31 boots to the lobby instead of the tutorial battle. The stream is a
        // temporary, so the file is flushed and closed at the end of this statement, before the
        // boot reads it.
        std::ofstream(engine::save::SaveFilePath(saveDir))
            << R"({"version":1,"values":{"trainingProgress":{"type":"int","value":31},"chestLevel":)" << c.json << "}}";
        BootToFirstMode();
        EXPECT_EQ(GetChest()->Level(), c.level);
        EXPECT_EQ(Log::Contains(LogLevel::Warning, "Chest.Init"), c.warned);
        // A warning left from one case would make a later case that expects none fail.
        Log::ClearCaptured();
    }
    GlobalEventManager::IncrementBoss();  // the last case is at the maximum: it stays there
    EXPECT_EQ(GetChest()->Level(), std::numeric_limits<int>::max());
}

TEST_F(ChestTest, AnOpeningRollsTheChestItemShowsTheComparePopupOnceAndClosesOnTheChoice) {
    BootFrom("lobby_done.json");
    EXPECT_FALSE(ChestCamera()->Enabled());
    int ended = 0;
    Opener()->BoxAnimation()->OnEnded.AddListener([&] { ++ended; });

    // The expected item is rolled first, then the same seed is set again so the opener draws the
    // same numbers. An extra draw on either path before or during the roll would break the match.
    Random::InitState(99);
    Item expected = ItemGenerator::GenerateChestItem(1, ItemProbabilitySettings(0), *GetIcons(), *Inv());
    Random::InitState(99);
    Opener()->GenerateItemWithAnimation();
    EXPECT_EQ(Opener()->lastGeneratedItem, expected);
    EXPECT_TRUE(ChestCamera()->Enabled());
    EXPECT_TRUE(Opener()->BoxAnimation()->_canvas->Enabled());
    EXPECT_FALSE(Compare()->IsShown());

    // The limit of 200 turns an opening that does not end into a failed check instead of a hang; 2
    // s at 60 frames a second gives the 120.
    int frames = 0;
    while (ended == 0 && frames < 200) Frames(1), ++frames;
    EXPECT_NEAR(frames, 120, 2) << "the clip is 2 s long";
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(Compare()->IsShown());
    Frames(120);
    EXPECT_EQ(ended, 1) << "the end is raised once";
    EXPECT_TRUE(ChestCamera()->Enabled());

    Compare()->equipButton->Press();
    EXPECT_FALSE(Compare()->IsShown());
    EXPECT_FALSE(ChestCamera()->Enabled());
    EXPECT_FALSE(Opener()->BoxAnimation()->_canvas->Enabled());
    EXPECT_FALSE(Opener()->IsOpen());
    EXPECT_EQ(Opener()->lastGeneratedItem, expected) << "the last item stays after closing";
}

TEST_F(ChestTest, WithoutItsClipTheOpeningEndsAtOnceAndStillShowsTheItem) {
    BootFrom("lobby_done.json");
    Opener()->BoxAnimation()->_animator->SetRuntimeAnimatorController(nullptr);
    Opener()->GenerateItemWithAnimation();
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "LootBoxAnimation.Show"));
    EXPECT_TRUE(Compare()->IsShown());
}

TEST_F(ChestTest, TheEffectsTakeTheRarityColourAndTheLightRaysKeepTheirOwnAlpha) {
    BootFrom("lobby_done.json");
    LootBoxAnimation* box = Opener()->BoxAnimation();
    // Both alphas are read before the first Show, because Show recolours these particles.
    const float raysAlpha = box->_lightRaysParticle->startColor.Evaluate(0).a;
    const float glowAlpha = box->_lightRaysGlowParticle->startColor.Evaluate(0).a;
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        Color bright = GetIcons()->GetRarityColorBright(Rarity(r));
        box->Show(Rarity(r));
        Color glow = box->_glowRaysParticle->startColor.Evaluate(0);
        EXPECT_EQ(glow, bright);
        for (auto [ps, alpha] : {std::pair{box->_lightRaysParticle.Get(), raysAlpha}, {box->_lightRaysGlowParticle.Get(), glowAlpha}}) {
            Color c = ps->startColor.Evaluate(0);
            // Alpha is set to 1 on both sides so that only red, green and blue are compared; the
            // alpha is checked apart.
            EXPECT_EQ(Color(c.r, c.g, c.b, 1.0f), Color(bright.r, bright.g, bright.b, 1.0f));
            EXPECT_FLOAT_EQ(c.a, alpha);
        }
    }
    box->PlayGlowEfx();
    box->PlayDropEfx();
    box->PlayLightRaysEfx();
    box->HidePopup();
    EXPECT_FALSE(box->_glowRaysParticle->IsPlaying());
    EXPECT_FALSE(box->_dropParticle->IsPlaying());
    EXPECT_FALSE(box->_lightRaysParticle->IsPlaying());
    EXPECT_TRUE(box->_lightRaysGlowParticle->IsPlaying()) << "the glow under the rays is never stopped";
}

TEST_F(ChestTest, TheOpeningPlaysItsThreeSoundsAndANullClipOnlyWarns) {
    BootFrom("lobby_done.json");
    Audio::Reset();
    Opener()->GenerateItemWithAnimation();
    int start = 0, hit = 0, opened = 0;
    for (int i = 0; i < 130; ++i) {
        Frames(1);
        // A counter stops at 1 once its sound has been heard, so a sum of 3 needs all three sounds
        // and not three plays of one.
        start += Played("lootbox_start") > 0 && start == 0;
        hit += Played("lootbox_hit") > 0 && hit == 0;
        opened += Played("lootbox_opened") > 0 && opened == 0;
    }
    EXPECT_EQ(start + hit + opened, 3);

    auto* sound = Opener()->BoxAnimation()->GetComponent<LootBoxSound>();
    sound->_clipHit = nullptr;
    Audio::Reset();
    Log::ClearCaptured();
    sound->PlayHitSound();
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Attempted to play a sound, but the clip is null"));
    EXPECT_EQ(Played("lootbox_hit"), 0);
}
