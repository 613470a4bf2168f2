/*
 * Exercises the shop mostly inside a booted lobby: how its canvas is layered, when free sections
 * pay, which entries are drawn and how diamonds are traded for money. Actions go through taps or
 * direct calls to the handlers, and results are read from the bank, the save, the canvases and the
 * analytics records. Section readiness follows the device clock, so the test of the daily wait
 * fixes the clock before it boots. Two tests need no lobby: one checks the shop's data file, the
 * other builds single entries in a bare scene.
 */
#include <gtest/gtest.h>

#include <set>

#include "Lobby/Shop.h"
#include "Lobby/ShopData.h"
#include "Lobby/ShopElementsVisible.h"
#include "Lobby/ShopFreeSection.h"
#include "Rewards/ShopMoneyForDiamonds.h"
#include "UI/CanvasSwitcher.h"
#include "UI/UIBuilder.h"
#include "engine/audio/Audio.h"
#include "engine/render/Screen.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiLayout.h"
#include "../Quests/QuestsTestSupport.h"
#include "support/SceneFixture.h"

namespace {
class ShopTest : public LobbyEconomyFixture {
protected:
    Shop& GetShop() const { return *scene->Find("Game/Managers/Shop")->GetComponent<Shop>(); }
    const GameCanvases& C() const { return refs.canvases; }
    // Finds a section by the save key that holds its next reward time, or gives null. Ready
    // dereferences the result, so pass it a key that exists.
    ShopFreeSection* Section(const std::string& key) const {
        for (auto& h : GetShop()._shopFreeSectionsList)
            if (h && h->RewardKey() == key) return h.Get();
        return nullptr;
    }
    // Reads what the player sees, the section's free node, rather than the section's own answer.
    bool Ready(const std::string& key) const {
        engine::GameObject* free = Section(key)->gameObject().transform().Find("Background/Free") ?
            &Section(key)->gameObject().transform().Find("Background/Free")->gameObject() : nullptr;
        return free && free->ActiveSelf();
    }
    // Used after a clock move, so that Ready is read from a fresh opening.
    void Reopen() {
        GetShop().OnClickCloseButton();
        GetShop().OnClickShopButton();
    }
    bool Played(const char* clip) const {
        for (const auto& v : engine::Audio::Voices().Voices())
            if (v.clip == clip) return true;
        return false;
    }
};
}  // namespace

// The shop opens in two ways. The lobby's button replaces the lobby canvas and leaves sorting
// alone; a status bar counter lifts the shop to 11 and the bar to 12, so the counters can still be
// tapped above the shop.
TEST_F(ShopTest, TheShopButtonAndTheCountersLayerTheShopAndTheStatusBar) {
    BootWith("shop.json");
    ASSERT_TRUE(Tap("Game/LobbyCanvas/ShopButton"));
    EXPECT_TRUE(GetShop().IsOpened());
    EXPECT_FALSE(C().lobby.canvas->Enabled());
    EXPECT_TRUE(C().shop.canvas->Enabled());
    EXPECT_FALSE(C().shop.canvas->OverrideSorting());
    EXPECT_FALSE(C().statusBar.canvas->OverrideSorting());
    EXPECT_TRUE(C().statusBar.canvas->Enabled());
    ASSERT_TRUE(Tap("Game/ShopCanvas/CloseButton"));
    EXPECT_FALSE(C().shop.canvas->Enabled());
    EXPECT_TRUE(C().lobby.canvas->Enabled());

    ASSERT_TRUE(Tap("Game/StatusBarCanvas/Bar/Money"));
    EXPECT_TRUE(C().shop.canvas->OverrideSorting());
    EXPECT_EQ(C().shop.canvas->SortingOrder(), 11);
    EXPECT_TRUE(C().statusBar.canvas->OverrideSorting());
    EXPECT_EQ(C().statusBar.canvas->SortingOrder(), 12);
    GetShop().OnClickShopButton();  // already open: nothing changes
    EXPECT_EQ(C().shop.canvas->SortingOrder(), 11);
    ASSERT_TRUE(Tap("Game/StatusBarCanvas/Bar/Diamonds"));  // above the shop, still a second open
    EXPECT_EQ(C().statusBar.canvas->SortingOrder(), 12);
    // The close has to undo the lift as well, or the next plain opening would start with the
    // override still on.
    ASSERT_TRUE(Tap("Game/ShopCanvas/CloseButton"));
    EXPECT_FALSE(C().statusBar.canvas->OverrideSorting());
    EXPECT_EQ(C().statusBar.canvas->SortingOrder(), 0);
    EXPECT_FALSE(C().shop.canvas->Enabled());
    EXPECT_TRUE(C().lobby.canvas->Enabled());
}

TEST_F(ShopTest, AClaimedSectionWaitsADayWhateverTheChecksAndTheBadgeCountsReadyOnes) {
    engine::DeviceClock::SetOverride(engine::DateTime(2026, 1, 5, 18, 0, 0));
    BootWith("shop.json");
    EXPECT_EQ(Badge("ShopButton"), 2);  // money waits until 03:30, keys and diamonds are ready
    EXPECT_FALSE(Ready("shopFreeMoney"));
    EXPECT_TRUE(Ready("shopFreeKeys"));
    ASSERT_TRUE(Tap("Game/LobbyCanvas/ShopButton"));
    int keys = GetBank().Keys();
    ShopFreeSection* section = Section("shopFreeKeys");
    section->OnClickFreeReward();
    section->OnClickFreeReward();  // a second claim in the same frame
    // Paid once: the first claim moves the next reward a day on, so the second finds nothing
    // ready.
    EXPECT_EQ(GetBank().Keys(), keys + 3);
    const engine::DateTime next(2026, 1, 6, 18, 0, 0);
    EXPECT_EQ(section->NextRewardTime(), next);
    EXPECT_EQ(Save().GetDateTime("shopFreeKeys", {}), next);
    EXPECT_FALSE(Ready("shopFreeKeys"));
    EXPECT_EQ(Badge("ShopButton"), 2);  // refreshed at the close
    GetShop().OnClickCloseButton();
    EXPECT_EQ(Badge("ShopButton"), 1);

    // The steps add up to 1 + 3600 + 21600 + 61198 = 86399 s, one second short of a day. Opening
    // the shop in between must not push the moment further.
    for (double step : {1.0, 3600.0, 6 * 3600.0, 86400.0 - 3600.0 - 6 * 3600.0 - 2.0}) {
        engine::DeviceClock::Advance(step);
        Reopen();
        EXPECT_FALSE(Ready("shopFreeKeys")) << engine::DeviceClock::Now().ToString();
        EXPECT_EQ(section->NextRewardTime(), next);
    }
    engine::DeviceClock::Advance(1);  // 18:00 the next day
    Reopen();
    EXPECT_TRUE(Ready("shopFreeKeys"));
    EXPECT_TRUE(section->IsRewardAvailable());
}

TEST_F(ShopTest, EntriesScrolledOutAreNotDrawnAndComeBackWhenScrolledIn) {
    BootWith("shop.json");
    const auto& entries = GetShop()._shopElementsVisibleList;
    ASSERT_EQ(entries.size(), 8u);
    for (auto& e : entries) EXPECT_FALSE(e->isVisible);  // hidden until the shop opens
    ASSERT_TRUE(Tap("Game/LobbyCanvas/ShopButton"));
    EXPECT_TRUE(entries.front()->isVisible);
    EXPECT_FALSE(entries.back()->isVisible);
    // isVisible is the entry's own record, while switching off its canvas is what stops the
    // drawing, so both are checked.
    auto* canvas = entries.back()->gameObject().GetComponent<engine::ui::Canvas>();
    EXPECT_FALSE(canvas->Enabled());

    // A finger drag up the list scrolls to its end, one down back to its top.
    engine::ui::Automation automation(*scene);
    ASSERT_TRUE(automation.Drag("Game/ShopCanvas/Content/View", {0.0f, 700.0f}, 12));
    Frames(90);
    EXPECT_TRUE(entries.back()->isVisible);
    EXPECT_TRUE(canvas->Enabled());
    EXPECT_FALSE(entries.front()->isVisible);
    ASSERT_TRUE(automation.Drag("Game/ShopCanvas/Content/View", {0.0f, -900.0f}, 12));
    Frames(90);
    EXPECT_TRUE(entries.front()->isVisible);
    EXPECT_FALSE(canvas->Enabled());
    GetShop().OnClickCloseButton();
    // Closing hides even the entries that were on screen, so the next opening starts from the same
    // state as the first.
    for (auto& e : entries) EXPECT_FALSE(e->isVisible);
}

TEST_F(ShopTest, AnExchangeTradesDiamondsForMoneyOnlyWhenThereAreEnough) {
    BootWith("shop.json");  // 60 diamonds
    ASSERT_TRUE(Tap("Game/LobbyCanvas/ShopButton"));
    std::vector<ShopMoneyForDiamonds*> exchanges;
    for (auto& h : GetShop()._exchangeButtons) exchanges.push_back(dynamic_cast<ShopMoneyForDiamonds*>(h.Get()));
    ASSERT_EQ(exchanges.size(), 3u);
    // Index 1 costs 50 and index 2 costs 100, so 60 diamonds pay for the one and the 10 left
    // cannot pay for the other.
    EXPECT_EQ(exchanges[1]->priceTMP->GetText(), "50");
    // The boot and the opening may already have left records, so only the growth is checked.
    size_t before = AnalyticsRecords().size();
    exchanges[1]->button->Press();
    EXPECT_EQ(GetBank().Diamonds(), 10);
    EXPECT_EQ(GetBank().Money(), 3000);
    auto records = AnalyticsRecords();
    ASSERT_EQ(records.size(), before + 1);
    const auto& event = records.back();
    EXPECT_EQ(event.name, "payment_succeed");
    EXPECT_FALSE(event.flush);
    // Values are turned into text so they can be compared as one list, which fixes their order
    // too.
    std::vector<std::pair<std::string, std::string>> parameters;
    for (const auto& [k, v] : event.parameters) parameters.emplace_back(k, engine::ToText(v));
    EXPECT_EQ(parameters, (std::vector<std::pair<std::string, std::string>>{{"inapp_id", "gorrath.shop.money_50"},
                                                                            {"currency", "diamonds"},
                                                                            {"price", "50"},
                                                                            {"inapp_type", "shop_money_for_diamonds"}}));
    // Silences earlier sounds, so click_fail can come only from the refused press.
    engine::Audio::Voices().StopAll();
    exchanges[2]->button->Press();  // 100 with 10 left
    EXPECT_EQ(GetBank().Diamonds(), 10);
    EXPECT_EQ(GetBank().Money(), 3000);
    EXPECT_EQ(AnalyticsRecords().size(), before + 1);
    EXPECT_TRUE(Played("click_fail"));
}

TEST_F(ShopTest, UnusableSaveKeysAndFreeExchangesAreRefused) {
    engine::Log::ClearCaptured();
    ShopData data = ShopData::LoadFile(std::filesystem::path(GAME_SOURCE_DIR) / "tests/fixtures/shop_bad_keys.json");
    std::vector<std::pair<std::string, bool>> sections;
    for (const auto& e : data.entries)
        if (e.kind == ShopData::Kind::Free) sections.emplace_back(e.text, e.refused);
    EXPECT_EQ(sections, (std::vector<std::pair<std::string, bool>>{
                            {"OK", false}, {"EMPTY KEY", true}, {"REPEATED KEY", true}, {"SAVE KEY", true}, {"ITEM KEY", true}}));
    // Refused sections stay in the list with their flag, while skipped entries leave it: five
    // sections and one entry of another kind make 6.
    EXPECT_EQ(data.entries.size(), 6u);  // the bad currency and the wrong-typed price are skipped
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "\"premium\" is one of the save's own keys"));

    // A refused section waits and pays nothing; an exchange at price 0 is switched off.
    BootWith("shop.json");
    auto* refused = scene->CreateGameObject("Refused")->AddComponent<ShopFreeSection>();
    // The save holds the diamonds under "premium", so a section storing its next reward time there
    // would overwrite them. The final true marks the section as refused, and it must then pay
    // nothing although its amount is 10.
    refused->SetUp({}, "premium", CurrencyType::Diamonds, 10, true);
    refused->Init(&GetBank());
    int diamonds = GetBank().Diamonds();
    refused->OnClickFreeReward();
    EXPECT_FALSE(refused->IsRewardAvailable());
    EXPECT_EQ(GetBank().Diamonds(), diamonds);
    EXPECT_EQ(Save().GetInt("premium", -1), diamonds);

    auto* giveaway = scene->CreateGameObject("Giveaway")->AddComponent<ShopMoneyForDiamonds>();
    auto* button = scene->CreateGameObject("Button")->AddComponent<engine::ui::Button>();
    giveaway->Construct(&GetBank());
    giveaway->button = button;
    giveaway->_reward = 500;
    giveaway->FirstLoad();
    EXPECT_FALSE(button->Interactable());
    // Called directly, past the switched-off button, so the handler has to refuse by itself;
    // otherwise the 500 would be given for nothing.
    giveaway->OnPurchaseClick();
    EXPECT_EQ(GetBank().Money(), 0);
}

TEST(ShopDataTest, TheAuthoredShopFitsTheScreenAndItsKeysStayClearOfTheSave) {
    ShopData data = ShopData::LoadFile(std::filesystem::path(GAME_DATA_DIR) / "shop.json");
    ASSERT_EQ(data.entries.size(), 8u);
    std::set<std::string> keys;
    int sections = 0, exchanges = 0;
    float height = 0.0f;
    for (const auto& e : data.entries) {
        // Visibility is judged by the corners, so an entry larger than the screen could vanish
        // while filling it.
        EXPECT_LT(e.size.x, 540.0f);
        EXPECT_LT(e.size.y, 960.0f);
        height += e.size.y;
        if (e.kind == ShopData::Kind::Free) {
            ++sections;
            EXPECT_FALSE(e.refused) << e.key;
            // insert reports false for a key already present, which catches two sections sharing
            // one saved moment.
            EXPECT_TRUE(keys.insert(e.key).second) << e.key;
            EXPECT_GE(e.amount, 1);
        } else if (e.kind == ShopData::Kind::Exchange) {
            ++exchanges;
            // At price 0 the exchange would be switched off.
            EXPECT_GE(e.price, 1);
            EXPECT_GE(e.reward, 1);
        }
    }
    EXPECT_EQ(sections, 3);
    EXPECT_EQ(exchanges, 3);
    EXPECT_GT(height, 960.0f - 290.0f);  // taller than the shop's view, so it scrolls
}

namespace {
class ShopCullingTest : public SceneFixture {};
}  // namespace

// An entry counts as visible when at least one corner is on the screen. At 2000 x 3000 the corners
// lie 1000 across and 1500 up or down from the centre, all outside, so it is hidden though it
// covers everything. A 100 high entry at 600 starts at 550, past the 480 edge of a 960 high
// screen; at 460 it starts at 410 and shows.
TEST_F(ShopCullingTest, AnEntryLargerThanTheScreenWithAllCornersOutsideIsNotDrawn) {
    nlohmann::json styles = nlohmann::json::object();
    UIBuilder b(*scene, styles);
    engine::ui::Canvas* root = b.Canvas(nullptr, "Root", 0);
    struct Case {
        glm::vec2 size, pos;
        bool visible;
    } cases[] = {{{2000, 3000}, {0, 0}, false}, {{100, 100}, {0, 0}, true}, {{100, 100}, {0, 600}, false}, {{100, 100}, {0, 460}, true}};
    for (const auto& c : cases) {
        engine::GameObject* entry = b.Node(&root->transform(), "Entry");
        auto* rect = UIBuilder::RectOf(entry);
        rect->Place({0.5f, 0.5f}, c.size, c.pos);
        auto* canvas = entry->AddComponent<engine::ui::Canvas>();
        auto* culled = entry->AddComponent<ShopElementsVisible>();
        culled->SetParts(rect, canvas);
        culled->Init();
        Frames(1);
        // The corners come from the layout, so it must run after Place and before the check.
        engine::ui::UiLayout::Update(*scene, engine::Screen::Width(), engine::Screen::Height());
        culled->CheckAndToggleVisibility();
        EXPECT_EQ(culled->IsVisible(), c.visible) << c.size.x << " at " << c.pos.y;
        EXPECT_EQ(canvas->Enabled(), c.visible);
        scene->Destroy(entry);
    }
}
