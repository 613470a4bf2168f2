/*
 * Checks the drop-chance panel against the model, the bank and a scripted ad service on a started
 * scene. Each test seeds money or a level, opens the panel through its button, and compares the
 * displayed texts and button states with what the model and bank report. Presses act on the model,
 * and the open panel follows it through the countdown, payments and ad rewards. Two tests also
 * close the panel while an upgrade is running, to see that nothing reaches it afterwards.
 */
#include <gtest/gtest.h>

#include "Veskar/AdsManager.h"
#include "Veskar/MediationComp.h"
#include "engine/services/LocalAdMediationService.h"
#include "support/DropChanceFixture.h"

namespace {
class DropChancePanelTest : public DropChanceFixture {
protected:
    static constexpr const char* P = "Game/PopupCanvas/DropChancePopup/Panel/";
    std::string Text(const std::string& path) {
        engine::GameObject* o = Object(std::string(P) + path);
        auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
        return t ? t->GetText() : "<none>";
    }
    bool Active(const std::string& path) {
        engine::GameObject* o = Object(std::string(P) + path);
        return o && o->ActiveInHierarchy();
    }
    // Joins the five values with single spaces in a fixed order, so a whole row of odds can be
    // compared as one string.
    std::string Chances() {
        std::string row;
        for (const char* r : {"Common", "Uncommon", "Rare", "Epic", "Legendary"})
            row += (row.empty() ? "" : " ") + Text(std::string(r) + "/Value");
        return row;
    }
    DropChancePanel& Open() {
        ChanceButton()->Press();
        Frames(1);
        EXPECT_NE(Panel(), nullptr);
        return *Panel();
    }
    // The order is upgrade, pay, ad, close; the expected lists below depend on it.
    std::vector<bool> Interactable(DropChancePanel& p) {
        return {p.UpgradeButton()->Interactable(), p.PayButton()->Interactable(), p.AdButton()->Interactable(),
                p.CloseButton()->Interactable()};
    }
    // Gives null when there is no mediation component or when its service is of another type.
    static engine::LocalAdMediationService* Ads() {
        Veskar::MediationComp* mediation = Veskar::AdsManager::Instance().Mediation.Get();
        return mediation ? dynamic_cast<engine::LocalAdMediationService*>(mediation->Service()) : nullptr;
    }
};
}  // namespace

TEST_F(DropChancePanelTest, ShowsTheLevelTheOddsAndTheOfferThenTheCountdown) {
    Seed([](engine::save::SaveFile& f) { f.SetInt("money", 100); });
    Start();
    DropChancePanel& panel = Open();
    EXPECT_EQ(Text("UpgradeLevel"), "UPGRADE LV. 0");
    EXPECT_EQ(Text("RootUpgrade/Price/Value"), "77");
    EXPECT_EQ(Chances(), "75% 25% 0% 0% 0%");  // a level-1 chest: White or Green only
    EXPECT_TRUE(Active("RootUpgrade"));
    EXPECT_FALSE(Active("RootUpgradeInProcess"));
    EXPECT_TRUE(panel.UpgradeButton()->Interactable());

    panel.UpgradeButton()->Press();
    EXPECT_EQ(GetBank().Money(), 23);
    EXPECT_FALSE(Active("RootUpgrade"));
    EXPECT_TRUE(Active("RootUpgradeInProcess"));
    // Finishing the first upgrade costs no diamonds; the price of 25 applies from level 1.
    EXPECT_EQ(Text("RootUpgradeInProcess/PayButton/Value"), "0");
    EXPECT_EQ(Text("RootUpgradeInProcess/AdButton/Label"), "INSTANT UPGRADE");
    EXPECT_EQ(Text("RootUpgradeInProcess/Timer"), "00m 30s");
    // 12 of the 30 s pass, which leaves 18.
    Seconds(12);
    EXPECT_EQ(Text("RootUpgradeInProcess/Timer"), "00m 18s");

    // The end while the panel is open brings back the offer with the next level's odds and prices.
    GetBank().AddCurrency(CurrencyType::Money, 100);
    Seconds(18);
    EXPECT_TRUE(Active("RootUpgrade"));
    EXPECT_FALSE(Active("RootUpgradeInProcess"));
    EXPECT_EQ(Text("UpgradeLevel"), "UPGRADE LV. 1");
    EXPECT_EQ(Text("RootUpgrade/Price/Value"), "100");
    EXPECT_EQ(Text("RootUpgradeInProcess/PayButton/Value"), "25");
    EXPECT_EQ(Chances(), "74.5% 25.5% 0% 0% 0%");
    EXPECT_TRUE(panel.UpgradeButton()->Interactable());

    // The pay button finishes a running upgrade at once.
    panel.UpgradeButton()->Press();
    // 30 diamonds less the price of 25 leave the 5 checked below.
    GetBank().AddCurrency(CurrencyType::Diamonds, 30);
    panel.PayButton()->Press();
    EXPECT_EQ(Model().ProbabilityLevel(), 2);
    EXPECT_EQ(GetBank().Diamonds(), 5);
    EXPECT_EQ(Text("UpgradeLevel"), "UPGRADE LV. 2");

    panel.CloseButton()->Press();
    Frames(1);
    EXPECT_EQ(Panel(), nullptr);
    // A closed panel no longer follows the model.
    GetBank().AddCurrency(CurrencyType::Money, 200);
    ASSERT_TRUE(Model().UpgradeProbabilityLevel());
    // Lets the new countdown run with no panel open, so a listener left behind by the closed one
    // would be called here.
    Seconds(3);
}

TEST_F(DropChancePanelTest, TooLittleMoneyRefusesWithTheFailSound) {
    Seed([](engine::save::SaveFile& f) {
        f.SetInt("money", 50);
        f.SetInt("premium", 10);
    });
    Start();
    DropChancePanel& panel = Open();
    EXPECT_FALSE(panel.UpgradeButton()->Interactable());
    // The count is taken first, so that only the sounds of the refused presses are compared.
    const int fails = Voices("click_fail");
    panel.UpgradeButton()->onClick.Invoke();  // a press that reaches it anyway
    EXPECT_EQ(Voices("click_fail"), fails + 1);
    EXPECT_EQ(GetBank().Money(), 50);
    // An interactable model means that no upgrade is running, so the refused press started
    // nothing.
    EXPECT_TRUE(Model().Interactable());
    // Paying with nothing running is refused too.
    panel.PayButton()->onClick.Invoke();
    EXPECT_EQ(Voices("click_fail"), fails + 2);
    EXPECT_EQ(GetBank().Diamonds(), 10);
    EXPECT_EQ(Model().ProbabilityLevel(), 0);
}

TEST_F(DropChancePanelTest, NoButtonReactsDuringTheAdAndAFailedAdChangesNothing) {
    using Show = engine::LocalAdMediationService::RewardedShow;
    Seed([](engine::save::SaveFile& f) {
        f.SetInt("probabilityLevel", 3);
        f.SetInt("money", 400);
    });
    Start();
    DropChancePanel& panel = Open();
    panel.UpgradeButton()->Press();
    // Read after the upgrade has started; the failed ads must leave it as it is, and the watched
    // one is measured against it.
    const engine::DateTime end = Model().EndTime();
    for (Show::Kind kind : {Show::Kind::ClosedEarly, Show::Kind::DisplayFailed}) {
        // One scripted show is queued for each pass. Once both are used up, the third ad has no
        // script entry and counts as watched.
        Ads()->GetScript().shows.push_back(Show{kind, -23});
        panel.AdButton()->Press();
        // All four buttons are off from the press until the ad answers, closing included. After a
        // failed ad all four must work again.
        EXPECT_EQ(Interactable(panel), (std::vector<bool>{false, false, false, false}));
        Frames(30);
        EXPECT_EQ(Interactable(panel), (std::vector<bool>{true, true, true, true}));
        EXPECT_EQ(Model().EndTime(), end);
        EXPECT_EQ(Model().ProbabilityLevel(), 3);
    }
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Пользователь закрыл рекламу или произошла ошибка"));
    // A watched ad moves the end five minutes earlier.
    panel.AdButton()->Press();
    Frames(30);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Пользователь успешно посмотрел рекламу!"));
    // The old end minus the new one is 300 s, with a small tolerance for the arithmetic on times.
    EXPECT_NEAR(end.SecondsSince(Model().EndTime()), 300.0, 0.01);
}

TEST_F(DropChancePanelTest, APanelClosedBeforeTheAdAnswersIsLeftAlone) {
    Seed([](engine::save::SaveFile& f) { f.SetInt("money", 100); });
    Start();
    DropChancePanel& panel = Open();
    panel.UpgradeButton()->Press();
    panel.AdButton()->Press();
    // The panel goes away while the ad is still pending, so the answer arrives in the frames below
    // with nobody to receive it.
    panel.DestroyPopup();
    Frames(30);
    EXPECT_EQ(Panel(), nullptr);
    // The reward went to no one: the countdown still runs.
    EXPECT_FALSE(Model().Interactable());
    // A reward of 300 s would have finished the 30 s countdown and raised the level to 1.
    EXPECT_EQ(Model().ProbabilityLevel(), 0);
}
