/*
 * Tests when the rate prompt may appear and what each answer leaves behind. Each test writes a
 * save, boots from it, calls Show and taps a button of the panel, then checks the save values, the
 * analytics records and the launched addresses. The clock is the fixture's fixed one, so penalty
 * times can be compared exactly.
 */
#include <gtest/gtest.h>

#include <variant>

#include "UI/RateUs.h"
#include "UI/RateUsPanel.h"
#include "UI/UIBuilder.h"
#include "engine/platform/Application.h"
#include "../Quests/QuestsTestSupport.h"

using engine::Log;
using engine::LogLevel;

namespace {
const char* kPopup = "Game/PopupCanvas/RateUsPopup";

// Records launched addresses instead of opening them. The launcher captures the fixture, so
// TearDown resets Application before the fixture goes away.
class RateUsTest : public LobbyEconomyFixture {
protected:
    void SetUp() override {
        LobbyEconomyFixture::SetUp();
        // The space is deliberate: it shows that the identifier is escaped when it is put into the
        // store address.
        engine::Application::SetIdentifier("com.example.dungeon game");
        engine::Application::SetUrlLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        LobbyEconomyFixture::TearDown();
        engine::Application::Reset();
    }
    // A save past the tutorials; `edit` may add the rate values.
    void BootDone(const std::function<void(engine::save::SaveFile&)>& edit = {}) {
        {
            // The inner scope ends this object's life before the boot, so the game doesn't share
            // the file with a second open SaveFile.
            engine::save::SaveFile file(engine::save::SaveFilePath(saveDir));
            file.SetInt("trainingProgress", 31);
            if (edit) edit(file);
            ASSERT_TRUE(file.Flush());
        }
        BootToFirstMode();
    }
    RateUs& Rate() const { return *scene->Find("Game/Managers/RateUs")->GetComponent<RateUs>(); }
    int Popups() const {
        int n = 0;
        // A destroyed panel can still be found until a later frame frees it, so it is counted as
        // 0.
        for (RateUsPanel* p : scene->FindObjectsOfType<RateUsPanel>()) n += p->IsDestroyed() ? 0 : 1;
        return n;
    }
    // Collects the rate_result values in the order they were recorded, and checks on the way that
    // no rate_us event asked for a flush. std::get throws if the value isn't an int32_t.
    std::vector<int> RateResults() const {
        std::vector<int> out;
        for (const auto& r : AnalyticsRecords())
            if (r.name == "rate_us") {
                EXPECT_FALSE(r.flush);
                for (auto& [k, v] : r.parameters)
                    if (k == "rate_result") out.push_back(std::get<int32_t>(v));
            }
        return out;
    }
    std::vector<std::string> opened;
};
}  // namespace

TEST_F(RateUsTest, NotMuchEndsThePromptForGoodAndASecondShowWhileOneWaitsMakesNoSecondPanel) {
    BootDone();
    int dismissed = 0;
    ASSERT_TRUE(Rate().Show([&] { ++dismissed; }));
    ASSERT_NE(scene->Find(kPopup), nullptr);
    // A second Show while the prompt is up still returns true, but it must reuse the panel that is
    // there.
    EXPECT_TRUE(Rate().Show([&] { ++dismissed; }));
    Frames(2);
    EXPECT_EQ(Popups(), 1);

    ASSERT_TRUE(Tap(std::string(kPopup) + "/Panel/NotMuchButton"));
    EXPECT_EQ(Popups(), 0);
    // Both callbacks raise the same counter, so 1 means that just one of them ran.
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(Rate().CanShow());
    EXPECT_FALSE(Rate().IsShowedPanel());
    EXPECT_FALSE(Save().GetBool("rateUs", true));
    // The penalty is stored as its end time: 4320 minutes, which is 259200 seconds or three days,
    // after the current clock.
    EXPECT_EQ(Save().GetDateTime("rateUsPenalty", {}), GoldenClock().AddSeconds(4320 * 60));
    EXPECT_EQ(RateResults(), std::vector<int>{1});
    EXPECT_TRUE(opened.empty());

    // Not even once the penalty has run out.
    engine::DeviceClock::Advance(4320 * 60 + 1);
    // The clock is now one second past the penalty, so what still blocks the prompt is the stored
    // "rateUs" value of false.
    Restart();
    EXPECT_FALSE(Rate().Show({}));
    EXPECT_EQ(scene->Find(kPopup), nullptr);
}

TEST_F(RateUsTest, LoveItOpensTheStorePageWithTheIdentifierOnceAndEndsThePrompt) {
    BootDone();
    int dismissed = 0;
    ASSERT_TRUE(Rate().Show([&] { ++dismissed; }));
    ASSERT_TRUE(Tap(std::string(kPopup) + "/Panel/LoveItButton"));
    // The space in the identifier arrives as %20, and the single entry shows that one tap opens
    // the page once.
    ASSERT_EQ(opened, std::vector<std::string>{"https://example.com/dungeon/store/details?id=com.example.dungeon%20game"});
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(Popups(), 0);
    EXPECT_TRUE(Rate().IsLoveIt());
    EXPECT_FALSE(Save().GetBool("rateUs", true));
    EXPECT_TRUE(Save().GetBool("rateUsLoveIt", false));
    EXPECT_EQ(RateResults(), std::vector<int>{5});
    EXPECT_FALSE(Rate().Show({}));
    EXPECT_EQ(Popups(), 0);
}

TEST_F(RateUsTest, TheSavedValuesDecideWhetherThePromptIsAllowed) {
    // An empty edit leaves the rate keys out of the save, which is the fresh case.
    struct Case {
        const char* what;
        std::function<void(engine::save::SaveFile&)> edit;
        bool allowed;
    } cases[] = {
        {"fresh", {}, true},
        {"wrong types read as the defaults",
         [](engine::save::SaveFile& f) {
             // Text stored under keys read as flags and a date: each read falls back to its
             // default, which allows the prompt.
             f.SetString("rateUs", "yes");
             f.SetString("rateUsLoveIt", "no");
             f.SetString("rateUsPenalty", "later");
         },
         true},
        {"penalty still running",
         [](engine::save::SaveFile& f) {
             f.SetBool("rateUs", true);
             // The end time decides: 60 seconds ahead of the clock blocks the prompt, 60 seconds
             // behind it allows it.
             f.SetDateTime("rateUsPenalty", GoldenClock().AddSeconds(60));
         },
         false},
        {"penalty over",
         [](engine::save::SaveFile& f) {
             f.SetBool("rateUs", true);
             f.SetDateTime("rateUsPenalty", GoldenClock().AddSeconds(-60));
         },
         true},
        {"answered", [](engine::save::SaveFile& f) { f.SetBool("rateUs", false); }, false},
    };
    for (const auto& c : cases) {
        // Drops the save of the previous case; otherwise its rate values would carry over into
        // this boot.
        std::filesystem::remove(engine::save::SaveFilePath(saveDir));
        BootDone(c.edit);
        EXPECT_EQ(Rate().CanShow(), c.allowed) << c.what;
        EXPECT_EQ(Rate().Show({}), c.allowed) << c.what;
        EXPECT_EQ(Popups(), c.allowed ? 1 : 0) << c.what;
    }
}

TEST_F(RateUsTest, APopupThatCannotBeMadeIsSkippedWithAnErrorAndNothingStaysWaiting) {
    BootDone();
    // The lobby entry already opened the real prompt: close it, then break the template.
    ASSERT_EQ(Popups(), 1);
    // While this panel is up, Show would reuse it and never reach the broken template.
    scene->FindObjectsOfType<RateUsPanel>().front()->DestroyPopup();
    Frames(2);
    // Makes an object without a RateUsPanel, so creation succeeds but the prompt can't use the
    // result.
    engine::Scene::RegisterTemplate("Popup/RateUs", [](engine::Scene& s, engine::Transform* parent) {
        return s.CreateGameObject("NotARatePanel", parent);
    });
    EXPECT_FALSE(Rate().Show({}));
    EXPECT_FALSE(Rate().IsShowedPanel());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "RateUs.ShowPanel"));
    Frames(2);
    // The unusable object must be removed too, or it would stay on the popup canvas.
    EXPECT_EQ(scene->Find("Game/PopupCanvas/NotARatePanel"), nullptr);
    // A failed attempt doesn't count as an answer, so the prompt may be tried again.
    EXPECT_TRUE(Rate().CanShow());
}

TEST_F(RateUsTest, AStorePageThatIsNotHttpIsAnErrorButTheAnswerStillCounts) {
    BootDone();
    Rate().StorePage = "file:///etc/passwd";
    ASSERT_TRUE(Rate().Show({}));
    ASSERT_TRUE(Tap(std::string(kPopup) + "/Panel/LoveItButton"));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "RateUs.LoveIt"));
    // The address is refused, but the player's answer is stored and reported just as with a
    // working page.
    EXPECT_TRUE(Save().GetBool("rateUsLoveIt", false));
    EXPECT_EQ(RateResults(), std::vector<int>{5});
}
