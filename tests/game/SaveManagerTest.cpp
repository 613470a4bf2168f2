/*
 * Checks which values a load gives for an empty save, when stored values reach the disk, and which
 * defaults come from the caller. Each accessor takes a flag first: true stores the arguments,
 * false loads into them. Stores change only the manager's copy of the file; SaveData or a loss of
 * focus writes it out. The tests read the result back through a separate SaveFile.
 */
#include <gtest/gtest.h>

#include "SaveManager.h"
#include "SharedData.h"
#include "engine/core/DeviceClock.h"
#include "support/GameFixture.h"

namespace {
// Builds a scene that holds only the save manager, so no other game code can load or store a value
// between the checks.
class SaveManagerTest : public GameFixture {
protected:
    SaveManager* save = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        scene = std::make_unique<engine::Scene>();
        scene->MakeCurrent();
        // Set before the manager is created and initialised, so it works in the test's own
        // directory from its first access.
        SaveManager::SetSaveDirectory(saveDir);
        save = scene->CreateGameObject("Save")->AddComponent<SaveManager>();
        save->Init();
    }
};
}  // namespace

TEST_F(SaveManagerTest, AFreshInstallLoadsEveryDefaultOfTheKeyTable) {
    // The dates below are compared with this one exactly, so the device clock must give the same
    // time throughout the test.
    const engine::DateTime now = engine::DeviceClock::Now();
    // The starting values differ from the expected defaults, so a load that left its arguments
    // untouched would be noticed.
    int money = -1, premium = -1, keys = -1;
    save->Bank(false, money, premium, keys);
    EXPECT_EQ(money, 0);
    EXPECT_EQ(premium, 0);
    EXPECT_EQ(keys, 0);

    int enemyLevel = 0, world = -1, area = -1, chest = 0, training = -1;
    save->EnemyLevel(false, enemyLevel);
    save->World(false, world, area);
    save->ChestLevel(false, chest);
    save->Training(false, training);
    EXPECT_EQ(enemyLevel, 1);
    EXPECT_EQ(world, 0);
    EXPECT_EQ(area, 0);
    EXPECT_EQ(chest, 1);
    EXPECT_EQ(training, 0);

    int probability = -1;
    bool usable = false;
    engine::DateTime upgradeEnd;
    save->ChestDropChance(false, probability, usable, upgradeEnd);
    EXPECT_EQ(probability, 0);
    EXPECT_TRUE(usable);
    EXPECT_EQ(upgradeEnd, now);

    int boss = SharedData::BossIndex;
    save->Boss(false, boss);
    EXPECT_EQ(boss, 0);

    // The interval is an input here: it places the first key 3600 s after now, while the other
    // arguments are filled by the load.
    int generated = -1, claimed = -1, interval = 3600;
    engine::DateTime reset, nextKey;
    save->KeyGenerator(false, generated, claimed, reset, nextKey, interval);
    EXPECT_EQ(generated, 0);
    EXPECT_EQ(claimed, 0);
    EXPECT_EQ(reset, now);
    EXPECT_EQ(nextKey, now.AddSeconds(3600));  // one key interval after the first load

    // These defaults are simply the values passed in, which an empty save must leave as they are.
    float music = 1.0f, sounds = 1.0f;
    bool vibro = true;
    save->Settings(false, music, sounds, vibro);
    EXPECT_EQ(music, 1.0f);
    EXPECT_EQ(sounds, 1.0f);
    EXPECT_TRUE(vibro);

    bool canShow = true, loveIt = false;
    engine::DateTime penalty;
    save->RateUs(false, canShow, loveIt, penalty);
    EXPECT_TRUE(canShow);
    EXPECT_FALSE(loveIt);
    EXPECT_EQ(penalty, now);

    engine::DateTime freeSection;
    save->ShopFreeSection(false, "freeKeysSection", freeSection);
    EXPECT_EQ(freeSection, now);
    EXPECT_TRUE(save->File().Values().empty());  // loading writes nothing
}

TEST_F(SaveManagerTest, StoresReachTheFileOnlyOnAFlushOrALossOfFocus) {
    int money = 50, premium = 3, keys = 2;
    save->Bank(true, money, premium, keys);
    EXPECT_FALSE(std::filesystem::exists(save->File().Path()));
    save->OnApplicationFocus(true);  // regaining focus writes nothing
    EXPECT_FALSE(std::filesystem::exists(save->File().Path()));
    // Losing focus is the moment the pending values are written; up to here no file existed at
    // all.
    save->OnApplicationFocus(false);
    // A second SaveFile on the same path reads what is on disk, independent of the manager's
    // memory.
    engine::save::SaveFile reread(save->File().Path());
    EXPECT_EQ(reread.GetInt("money", 0), 50);
    EXPECT_EQ(reread.GetInt("premium", 0), 3);
    EXPECT_EQ(reread.GetInt("keys", 0), 2);

    // Every component is set, down to the smallest, so a format that drops the fraction of a
    // second would fail the comparison.
    engine::DateTime when(2027, 1, 2, 3, 4, 5, 6);
    save->ShopFreeSection(true, "freeKeysSection", when);
    save->SaveData();
    engine::save::SaveFile again(save->File().Path());
    EXPECT_EQ(again.GetDateTime("freeKeysSection", engine::DateTime()), when);
}

// Keys whose default is the owner's current value keep that value when absent (whatever it is),
// and take the stored one when present.
TEST_F(SaveManagerTest, OwnerValueDefaultsKeepTheOwnersValueUntilSomethingIsStored) {
    // The absent round must come first, because the values stored in the second one stay in the
    // file.
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored" : "absent");
        if (stored) {
            save->File().SetInt("indexBoss", 1);
            save->File().SetFloat("settingsMusic", 0.9f);
            save->File().SetFloat("settingsSounds", 0.1f);
            save->File().SetBool("settingsVibro", true);
            save->File().SetBool("rateUs", true);
            save->File().SetBool("rateUsLoveIt", false);
        }
        // Each owner value differs from the stored one, here 2 against 1, so the result shows
        // which of the two was used.
        int boss = 2;
        save->Boss(false, boss);
        EXPECT_EQ(boss, stored ? 1 : 2);
        float music = 0.3f, sounds = 0.6f;
        bool vibro = false;
        save->Settings(false, music, sounds, vibro);
        EXPECT_EQ(music, stored ? 0.9f : 0.3f);
        EXPECT_EQ(sounds, stored ? 0.1f : 0.6f);
        // The owner passes false and the file holds true, so the result equals the round's flag;
        // loveIt has the two swapped and equals its opposite.
        EXPECT_EQ(vibro, stored);
        bool canShow = false, loveIt = true;
        engine::DateTime penalty;
        save->RateUs(false, canShow, loveIt, penalty);
        EXPECT_EQ(canShow, stored);
        EXPECT_EQ(loveIt, !stored);
    }
}
