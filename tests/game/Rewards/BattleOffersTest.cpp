// The revive, extra-time and medkit offers in the whole game scene, over the local ad service.
#include <gtest/gtest.h>

#include "Battle/BattleLevelManager.h"
#include "Battle/Player/PlayerController.h"
#include "Battle/Player/PlayerHealth.h"
#include "BattleController.h"
#include "GameManager.h"
#include "GlobalEventManager.h"
#include "LobbyController.h"
#include "Rewards/ExtendTimerReward.h"
#include "Rewards/MedkitInBattleReward.h"
#include "Rewards/ReviveReward.h"
#include "SaveManager.h"
#include "UI/BattleEndPanel.h"
#include "UI/PayAdNoPanel.h"
#include "Veskar/MediationComp.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/save/SaveLocation.h"
#include "engine/services/LocalAdMediationService.h"
#include "engine/ui/Canvas.h"
#include "support/GameFixture.h"

using engine::Log;
using engine::LogLevel;
using Show = engine::LocalAdMediationService::RewardedShow;

namespace {
// Simulated seconds per frame; a wait is written as its duration divided by this, so 1.9 s is
// about 95 frames.
constexpr float Step = 0.02f;

// Boots the whole game for each test and offers short queries over the scene, the save, the
// analytics records and the sound voices. The ASSERT lines inside its helpers leave only the
// helper itself, so a failed boot does not stop the test that called it.
class BattleOffersTest : public GameFixture {
protected:
    // A save past every tutorial with `diamonds`, then the lobby's battle button.
    void BootInBattle(int diamonds) {
        {
            // The save is written and flushed before the boot, because the game takes its balances
            // from this file when it starts. The inner block ends the writer's life before the
            // game opens the same path.
            engine::save::SaveFile file(engine::save::SaveFilePath(saveDir));
            file.SetInt("trainingProgress", 31);
            file.SetBool("rateUs", false);
            file.SetInt("premium", diamonds);
            ASSERT_TRUE(file.Flush());
        }
        BootToFirstMode();
        ASSERT_EQ(GameManager::GameMode, GameMode::Lobby);
        // Taken after the boot, once the fixture's references exist; Player() and the checks on
        // canShow go through this pointer.
        controller = refs.gameManager->_battleController;
        refs.lobbyController->battleButton.Invoke();
        Frames(10, Step);
        ASSERT_EQ(GameManager::GameMode, GameMode::Battle);
    }
    PlayerController* Player() const { return controller->CurrentPlayer(); }
    // Deals ten times the maximum health through the normal damage path, so the blow kills at
    // whatever health the character has left. The dead character stays the current player until a
    // revive replaces it.
    void Kill() {
        ASSERT_NE(Player(), nullptr);
        PlayerHealth* health = Player()->Health();
        health->TakeDamage(health->MaxHealth() * 10, false, nullptr);
    }
    // The open offer popup, if any.
    PayAdNoPanel* Panel() const {
        // A closed popup is only marked destroyed at first and may still be found by the scene
        // search, so Panel() and Panels() both pass over marked ones.
        for (PayAdNoPanel* p : scene->FindObjectsOfType<PayAdNoPanel>())
            if (!p->IsDestroyed()) return p;
        return nullptr;
    }
    int Panels() const {
        int n = 0;
        for (PayAdNoPanel* p : scene->FindObjectsOfType<PayAdNoPanel>()) n += p->IsDestroyed() ? 0 : 1;
        return n;
    }
    bool GameOverOpen() const { return scene->Find("Game/PopupCanvas/GameOverPopup") != nullptr; }
    // Reads the save manager's own copy of the save, not the file on disk. The fallback of -1
    // tells a missing key from a balance of 0.
    int Diamonds() const { return SaveManager::instance->File().GetInt("premium", -1); }
    std::vector<engine::LocalProductAnalyticsService::Record> HardSpends() const {
        std::vector<engine::LocalProductAnalyticsService::Record> out;
        for (auto& r : AnalyticsRecords())
            if (r.name == "hard_spend") out.push_back(r);
        return out;
    }
    // A missing parameter comes back as a visible marker, so a failed comparison shows that the
    // key was absent and not that its value was empty.
    static std::string Param(const engine::LocalProductAnalyticsService::Record& r, const std::string& key) {
        for (auto& [k, v] : r.parameters)
            if (k == key) return engine::ToText(v);
        return "<none>";
    }
    static bool Playing(const char* clip) {
        for (const auto& v : engine::Audio::Voices().Voices())
            if (v.clip == clip) return true;
        return false;
    }
    // Needs a mediation component in the scene that runs the local ad service. Shows pushed to its
    // script are used up one per ad request; with none queued the ad counts as watched to the end.
    engine::LocalAdMediationService& Ads() const {
        auto comps = scene->FindObjectsOfType<Veskar::MediationComp>(true);
        return *dynamic_cast<engine::LocalAdMediationService*>(comps.front()->Service());
    }
    // All three conditions must hold, so a false result says only that at least one of them has
    // ended, not that the bar is hidden.
    bool StatusBarOnTop() const {
        engine::ui::Canvas* bar = refs.canvases.statusBar.canvas;
        return bar->Enabled() && bar->OverrideSorting() && bar->SortingOrder() == 12;
    }
    static std::string Text(const engine::Handle<engine::ui::Text>& t) { return t ? t->GetText() : "<none>"; }
    BattleController* controller = nullptr;
};
}  // namespace

// Follows one offer from death to payment. The popup must open between about 1.9 s and 2.1 s after
// the death, and the decline button must appear between about 2.9 s and 3.1 s after that.
TEST_F(BattleOffersTest, ADeathOffersARevivePaidOnceInOrderAndASecondDeathEndsTheBattle) {
    BootInBattle(50);
    Kill();
    Frames(int(1.9f / Step), Step);
    EXPECT_EQ(Panel(), nullptr);
    Frames(int(0.2f / Step), Step);
    PayAdNoPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Text(panel->_titleTMP), "YOU DIED");
    EXPECT_EQ(Text(panel->_redMessageTMP), "REVIVE?");
    EXPECT_EQ(Text(panel->_priceTMP), "50");
    EXPECT_TRUE(StatusBarOnTop());
    EXPECT_FALSE(panel->NoThanksShown());
    Frames(int(2.9f / Step), Step);
    EXPECT_FALSE(panel->NoThanksShown());
    Frames(int(0.2f / Step), Step);
    EXPECT_TRUE(panel->NoThanksShown());

    // Pay: the revive, the popup's close, then the report, then the click.
    PlayerController* dead = Player();
    std::vector<std::string> order;
    // The listener runs inside the close itself and notes what has already happened by then. The
    // first entry needs both a new player and a balance of 0, the other two need the report and
    // the click to be still to come.
    panel->OnClose().AddListener([&] {
        order.push_back(Player() != dead && Diamonds() == 0 ? "revived, closed" : "closed early");
        order.push_back(HardSpends().empty() ? "not reported yet" : "reported first");
        order.push_back(Playing("click") ? "clicked first" : "not clicked yet");
    });
    // The button is held directly because the first tap closes the popup; the second tap must
    // reach the same object without asking the panel for it again.
    engine::ui::Button* pay = panel->payButton.Get();
    pay->onClick.Invoke();
    pay->onClick.Invoke();  // a second tap in the same frame, on the button that is going
    EXPECT_EQ(order, (std::vector<std::string>{"revived, closed", "not reported yet", "not clicked yet"}));
    EXPECT_TRUE(Playing("click"));
    EXPECT_EQ(Diamonds(), 0);
    auto spends = HardSpends();
    // One report and three order entries prove that the second tap neither charged again nor
    // closed the popup a second time.
    ASSERT_EQ(spends.size(), 1u);
    EXPECT_EQ(Param(spends[0], "inapp_id"), "gorrath.action.reward_revive");
    EXPECT_EQ(Param(spends[0], "currency"), "diamonds");
    EXPECT_EQ(Param(spends[0], "price"), "50");
    EXPECT_EQ(Param(spends[0], "inapp_type"), "revive_for_diamonds");
    EXPECT_FALSE(spends[0].flush);
    EXPECT_FALSE(refs.canvases.statusBar.canvas->Enabled());
    Frames(2, Step);
    EXPECT_EQ(Panels(), 0);
    ASSERT_NE(Player(), nullptr);
    // A revive puts a new PlayerController in place of the dead one instead of refilling the old
    // one's health.
    EXPECT_NE(Player(), dead);

    // The revive is used up for this battle.
    Frames(20, Step);
    Kill();
    // Already false at the moment of the second death: the paid revive cleared it, so after the
    // usual delay the game over popup comes in place of an offer.
    EXPECT_FALSE(controller->_reviveReward->canShow);
    Frames(int(2.2f / Step), Step);
    EXPECT_EQ(Panels(), 0);
    EXPECT_TRUE(GameOverOpen());

    // The lobby re-arms it.
    controller->ChangeGameMode(GameMode::Lobby);
    // The mode change resets the flag within the call, so no frame has to pass before the check.
    EXPECT_TRUE(controller->_reviveReward->canShow);
}

// The balance of 49 is one short of the price of 50, the closest case in which paying must fail.
// The popup then has to outlive both the failed payment and an ad that was closed early.
TEST_F(BattleOffersTest, TooFewDiamondsFailAndAClosedAdKeepsThePopupUntilAWatchedOneRevives) {
    BootInBattle(49);
    Kill();
    Frames(int(2.1f / Step), Step);
    PayAdNoPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    panel->payButton->onClick.Invoke();
    EXPECT_TRUE(Playing("click_fail"));
    // The message is Russian for insufficient funds for a revive. It is matched as text, so a
    // change of wording in the game must be made here too.
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "Недостаточно средств для возрождения."));
    EXPECT_EQ(Diamonds(), 49);
    EXPECT_TRUE(HardSpends().empty());
    EXPECT_EQ(Panel(), panel);

    // Queues a single early close. It is used up by the first request, which is why the second
    // press below falls back to a fully watched ad.
    Ads().GetScript().shows.push_back(Show{Show::Kind::ClosedEarly});
    panel->adButton->onClick.Invoke();
    // The buttons lock inside the press, before any answer, so the player cannot pay or ask for
    // another ad while one is pending.
    EXPECT_FALSE(panel->payButton->Interactable());
    EXPECT_FALSE(panel->adButton->Interactable());
    Frames(5, Step);
    EXPECT_TRUE(panel->payButton->Interactable());
    EXPECT_TRUE(panel->adButton->Interactable());
    EXPECT_TRUE(panel->noThanksButton->Interactable());
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "Пользователь закрыл рекламу или произошла ошибка"));
    EXPECT_EQ(Panel(), panel);

    PlayerController* dead = Player();
    panel->adButton->onClick.Invoke();  // the default script: watched to the end
    Frames(5, Step);
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "Пользователь успешно посмотрел рекламу!"));
    EXPECT_EQ(Panels(), 0);
    EXPECT_NE(Player(), dead);
    // A revive earned by an ad leaves the 49 diamonds alone and sends no spend report; the popup
    // closes and the battle goes on.
    EXPECT_EQ(Diamonds(), 49);
    EXPECT_TRUE(HardSpends().empty());
    EXPECT_FALSE(GameOverOpen());
}

TEST_F(BattleOffersTest, NoThanksOnTheReviveOpensTheGameOverPanelAtOnce) {
    BootInBattle(0);
    Kill();
    // About 2 s until the popup opens, 3 s until the decline button shows, and a margin of 0.2 s.
    Frames(int(5.2f / Step), Step);
    PayAdNoPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->NoThanksShown());
    panel->noThanksButton->onClick.Invoke();
    // Checked with no frame in between: declining opens the panel inside the press and does not
    // wait out the death delay again.
    EXPECT_TRUE(GameOverOpen());
    EXPECT_FALSE(refs.canvases.statusBar.canvas->Enabled());
    Frames(2, Step);
    EXPECT_EQ(Panels(), 0);
}

// The balance runs 200, 160, 120 over two medkits at 40 each, then 70 after the extra time at 50.
TEST_F(BattleOffersTest, TheMedkitOpensEveryTimeAndTheExtraTimeOncePerBattle) {
    BootInBattle(200);
    // The medkit: at once, any number of times, 40 a time, healing to full.
    for (int i = 0; i < 2; ++i) {
        // One point of damage first, or the full-health check after the payment would hold even if
        // the medkit healed nothing.
        Player()->Health()->TakeDamage(1, false, nullptr);
        GlobalEventManager::BattleInteractMedkit();
        PayAdNoPanel* panel = Panel();
        ASSERT_NE(panel, nullptr) << i;
        EXPECT_EQ(Text(panel->_titleTMP), "MEDKIT");
        EXPECT_EQ(Text(panel->_redMessageTMP), "FULLY RESTORES HEALTH");
        EXPECT_EQ(Text(panel->_priceTMP), "40");
        panel->payButton->onClick.Invoke();
        EXPECT_TRUE(Player()->Health()->IsFullHealth());
        Frames(2, Step);
        EXPECT_EQ(Panels(), 0);
    }
    EXPECT_EQ(Diamonds(), 120);
    EXPECT_EQ(Param(HardSpends().back(), "inapp_type"), "medkit_for_diamonds");

    // Unlike the medkit, which opens inside its event, this offer needs a wait of about 2 s, as
    // the revive does.
    GlobalEventManager::AreaTimerTimedOut();
    Frames(int(2.1f / Step), Step);
    PayAdNoPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Text(panel->_titleTMP), "TIME IS OVER");
    EXPECT_EQ(Text(panel->_redMessageTMP), "GET +30 SEC!");
    EXPECT_EQ(Text(panel->_priceTMP), "50");
    panel->payButton->onClick.Invoke();
    EXPECT_EQ(Diamonds(), 70);
    EXPECT_EQ(Param(HardSpends().back(), "inapp_type"), "extend_timer_for_diamonds");
    Frames(2, Step);
    // The second timeout in the same battle finds the offer used up, so the same wait ends in the
    // game over popup although 70 diamonds would cover the price.
    GlobalEventManager::AreaTimerTimedOut();
    Frames(int(2.1f / Step), Step);
    EXPECT_EQ(Panels(), 0);
    EXPECT_TRUE(GameOverOpen());
}

TEST_F(BattleOffersTest, TwoMedkitStationsFilledAtOnceOpenOnePopupThatNoThanksCloses) {
    BootInBattle(0);
    Player()->Health()->TakeDamage(1, false, nullptr);
    GlobalEventManager::BattleInteractMedkit();
    // The second event comes before any frame has passed, so the offer must already know that its
    // popup is open.
    GlobalEventManager::BattleInteractMedkit();
    ASSERT_EQ(Panels(), 1);
    PayAdNoPanel* panel = Panel();
    EXPECT_TRUE(StatusBarOnTop());
    panel->noThanksButton->onClick.Invoke();
    Frames(2, Step);
    EXPECT_EQ(Panels(), 0);
    EXPECT_FALSE(StatusBarOnTop());
    // The next station opens the offer again.
    GlobalEventManager::BattleInteractMedkit();
    // Declining does not use the medkit offer up; it only clears the way for the next popup.
    EXPECT_EQ(Panels(), 1);
}

// Covers two answers that come too late: a payment for a character that has died since, and an ad
// result for a popup that is gone.
TEST_F(BattleOffersTest, AMedkitPaidAfterTheCharacterDiedTakesNothingAndALateAdAnswerIsIgnored) {
    BootInBattle(100);
    GlobalEventManager::BattleInteractMedkit();
    PayAdNoPanel* medkit = Panel();
    ASSERT_NE(medkit, nullptr);
    Kill();
    // The payment is refused before anything is taken: an error is logged, the 100 diamonds stay
    // and no report goes out, yet the popup still closes.
    medkit->payButton->onClick.Invoke();
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "MedkitInBattleReward.OnPayClicked"));
    EXPECT_EQ(Diamonds(), 100);
    EXPECT_TRUE(HardSpends().empty());
    Frames(2, Step);
    EXPECT_EQ(Panels(), 0);

    // The revive's ad is answered only after its popup was closed elsewhere.
    Frames(int(2.1f / Step), Step);
    PayAdNoPanel* revive = Panel();
    ASSERT_NE(revive, nullptr);
    PlayerController* dead = Player();
    revive->adButton->onClick.Invoke();
    // Closed between the request and its answer, so the result finds no open offer. It must then
    // log a warning and leave the dead character in place.
    revive->DestroyPopup();
    Frames(5, Step);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "ad answer arrived after its offer closed"));
    EXPECT_EQ(Player(), dead);
}

TEST_F(BattleOffersTest, AReviveWhosePopupCannotBeMadeEndsTheBattle) {
    BootInBattle(50);
    // The template now builds an object without a PayAdNoPanel, so the revive gets an object it
    // cannot use. It is registered before the death, ahead of the moment the popup is made.
    engine::Scene::RegisterTemplate("Popup/PayAdNo", [](engine::Scene& s, engine::Transform* parent) {
        return s.CreateGameObject("NotAnOffer", parent);
    });
    Kill();
    Frames(int(2.1f / Step), Step);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "ReviveReward.Show"));
    EXPECT_TRUE(GameOverOpen());
    // The failed attempt still uses the revive up for this battle, and the useless object is
    // removed from the canvas, so the player is left with the game over popup alone.
    EXPECT_FALSE(controller->_reviveReward->canShow);
    EXPECT_EQ(scene->Find("Game/PopupCanvas/NotAnOffer"), nullptr);
    EXPECT_EQ(Diamonds(), 50);
}

TEST_F(BattleOffersTest, AnOfferStillOpenWhenTheBattleEndsIsClosedAndTheLobbyKeepsItsBalances) {
    BootInBattle(100);
    GlobalEventManager::BattleInteractMedkit();
    ASSERT_NE(Panel(), nullptr);
    // With the revive switched off by hand, the death leads straight to the game over popup while
    // the medkit offer is still open beneath the same canvas.
    controller->_reviveReward->canShow = false;
    Kill();
    Frames(int(2.2f / Step), Step);
    ASSERT_TRUE(GameOverOpen());
    scene->Find("Game/PopupCanvas/GameOverPopup")->GetComponent<BattleEndPanel>()->EndButtonClicked();
    Frames(2, Step);
    ASSERT_EQ(GameManager::GameMode, GameMode::Lobby);
    EXPECT_EQ(Panels(), 0);
    // The lobby shows the status bar, while closing an offer in battle hides it. Closing the
    // leftover offer on the way out must not leave the lobby without its bar.
    EXPECT_TRUE(refs.canvases.statusBar.canvas->Enabled());
    EXPECT_EQ(Diamonds(), 100);
}
