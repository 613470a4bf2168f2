// The out-of-keys offer in the whole game scene: its popup, its lobby button and its rest.
#include <gtest/gtest.h>

#include "Bank.h"
#include "GameManager.h"
#include "LobbyController.h"
#include "Lobby/Chest/ChestOpener.h"
#include "Rewards/OutOfKeysReward.h"
#include "SaveManager.h"
#include "UI/AdOrClosePanel.h"
#include "UI/AnimateRewardButton.h"
#include "Veskar/MediationComp.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/save/SaveLocation.h"
#include "engine/services/LocalAdMediationService.h"
#include "support/GameFixture.h"

using engine::Log;
using engine::LogLevel;
using Show = engine::LocalAdMediationService::RewardedShow;

namespace {
// Boots the game into the lobby with a chosen number of keys and keeps the offer and its lobby
// button at hand. Each test drives the offer through its own calls, the button or the chest.
class OutOfKeysRewardTest : public GameFixture {
protected:
    void TearDown() override {
        // Scripted numbers belong to the random generator as a whole, not to the scene, so
        // leftovers would decide draws in the next test.
        engine::Random::ClearScript();
        GameFixture::TearDown();
    }
    // A save past every tutorial with `keys` keys, booted into the lobby.
    void BootInLobby(int keys) {
        {
            // Written and flushed before the boot so the bank starts with these keys; the block
            // ends the writer before the game reads the path.
            engine::save::SaveFile file(engine::save::SaveFilePath(saveDir));
            file.SetInt("trainingProgress", 31);
            file.SetBool("rateUs", false);
            file.SetInt("keys", keys);
            ASSERT_TRUE(file.Flush());
        }
        BootToFirstMode();
        ASSERT_EQ(GameManager::GameMode, GameMode::Lobby);
        offer = refs.lobbyController->_outOfKeysReward.Get();
        ASSERT_NE(offer, nullptr);
        button = offer->_animateRewardButton.Get();
        ASSERT_NE(button, nullptr);
    }
    Bank& TheBank() const { return *scene->FindObjectsOfType<Bank>().front(); }
    AdOrClosePanel* Popup() const {
        for (AdOrClosePanel* p : scene->FindObjectsOfType<AdOrClosePanel>())
            if (!p->IsDestroyed()) return p;
        return nullptr;
    }
    bool ButtonShown() const { return button->gameObject().ActiveInHierarchy(); }
    std::string ButtonText() const { return button->_buttonTextTMP->GetText(); }
    // Presses the chest's open button and lets one frame run. Without a key this is the player's
    // way to the popup.
    void PressChest() {
        refs.lobbyController->_chestOpener->openLootboxButton->onClick.Invoke();
        Frames(1);
    }
    engine::LocalAdMediationService& Ads() const {
        auto comps = scene->FindObjectsOfType<Veskar::MediationComp>(true);
        return *dynamic_cast<engine::LocalAdMediationService*>(comps.front()->Service());
    }
    // Four frames of 0.25 s make one second. The step is exact in binary, so long waits such as
    // Seconds(59), 236 frames, gather no rounding error.
    void Seconds(int n) { Frames(n * 4, 0.25f); }
    OutOfKeysReward* offer = nullptr;
    AnimateRewardButton* button = nullptr;
};
}  // namespace

// With 3 keys the lobby button stays hidden and no amount has been drawn, so the popup falls back
// to ten.
TEST_F(OutOfKeysRewardTest, BeforeAnyDrawThePopupOffersTenAndAWatchedAdPaysThemAndCloses) {
    BootInLobby(3);
    EXPECT_FALSE(ButtonShown());
    offer->ShowPanel();
    AdOrClosePanel* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_titleTMP->GetText(), "OUT OF KEYS!");
    EXPECT_EQ(popup->_descriptionTMP->GetText(), "Watch an ad to get more.");
    EXPECT_EQ(popup->_adButtonTextTMP->GetText(), "+10 KEYS");
    offer->ShowPanel();  // a second press while it is open makes no second popup
    EXPECT_EQ(scene->FindObjectsOfType<AdOrClosePanel>().size(), 1u);

    // Only the first ad is scripted to close early. It pays nothing, unlocks both buttons and
    // keeps the popup, so the next press can still earn the keys.
    Ads().GetScript().shows.push_back(Show{Show::Kind::ClosedEarly});
    popup->adButton->onClick.Invoke();
    EXPECT_FALSE(popup->adButton->Interactable());
    EXPECT_FALSE(popup->noThanksButton->Interactable());
    Frames(5);
    EXPECT_TRUE(popup->adButton->Interactable());
    EXPECT_TRUE(popup->noThanksButton->Interactable());
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "Пользователь закрыл рекламу или произошла ошибка"));
    EXPECT_EQ(TheBank().Keys(), 3);
    EXPECT_EQ(Popup(), popup);

    popup->adButton->onClick.Invoke();
    Frames(5);
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "Пользователь успешно посмотрел рекламу!"));
    // 3 keys plus the 10 on offer. The bank and the save must agree, and the offer must have let
    // go of its popup before it rests.
    EXPECT_EQ(TheBank().Keys(), 13);
    EXPECT_EQ(SaveManager::instance->File().GetInt("keys", -1), 13);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(offer->_adOrClosePanel.Get(), nullptr);
    EXPECT_FALSE(offer->CanShowRewards());
    // The rest starts at the payout, not at the opening of the popup: the early close above left
    // the offer ready.
    EXPECT_EQ(offer->TimeLeft(), 60);
}

// The amount is drawn by the button and shared with the popup, so both forms promise the same
// reward. A paid ad then closes both for 60 one-second ticks.
TEST_F(OutOfKeysRewardTest, TheButtonsDrawIsThePopupsAndAPaidAdRestsBothFormsForSixtyTicks) {
    BootInLobby(0);
    ASSERT_TRUE(ButtonShown());  // the entry's draw
    // Fixes the next draw; the one made on entering the lobby was random, so the amount is drawn
    // again here.
    engine::Random::ScriptInts({7});
    offer->ShowAdButton();
    EXPECT_EQ(ButtonText(), "+7 KEYS");
    EXPECT_TRUE(button->Animating());

    // The chest without a key: the popup with the same seven; declining leaves all as it was.
    PressChest();
    AdOrClosePanel* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_adButtonTextTMP->GetText(), "+7 KEYS");
    popup->noThanksButton->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_TRUE(offer->CanShowRewards());
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(ButtonText(), "+7 KEYS");

    // Every entry draws again but binds the button once: one press, one ad.
    engine::Random::ScriptInts({5});
    // Entering the lobby again runs the same path as a real return from battle and takes the
    // scripted 5 in place of the old 7.
    refs.lobbyController->ChangeGameMode(GameMode::Lobby);
    EXPECT_EQ(ButtonText(), "+5 KEYS");
    // The count is compared before and after the press: a listener added anew on every entry would
    // ask for two or more ads.
    int asked = Ads().ShowRequests();
    button->adButton->onClick.Invoke();
    EXPECT_EQ(Ads().ShowRequests(), asked + 1);
    Frames(5);
    EXPECT_EQ(TheBank().Keys(), 5);
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(button->Animating());

    // The rest: neither form, even at 0 keys.
    ASSERT_TRUE(TheBank().TrySubtractCurrency(CurrencyType::Keys, 5));
    // The few short frames since the payout add well under a second, so 59 ticks have passed and
    // one is left.
    Seconds(59);
    EXPECT_EQ(offer->TimeLeft(), 1);
    // Both ways to the offer are tried during the rest: the direct call and the chest press.
    // Neither may show anything.
    offer->ShowAdButton();
    PressChest();
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(Popup(), nullptr);
    // Its end at 0 keys: a new draw, shown; the upper bound is included.
    engine::Random::ScriptInts({10});
    Seconds(1);
    EXPECT_TRUE(offer->CanShowRewards());
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(ButtonText(), "+10 KEYS");

    // The button pays again; this time the rest ends with keys left: ready, nothing shown.
    button->adButton->onClick.Invoke();
    Frames(5);
    EXPECT_EQ(TheBank().Keys(), 10);
    // The bank still holds 10 keys when this rest ends. The offer becomes ready but leaves the
    // button hidden, since only an empty balance brings it up.
    Seconds(60);
    EXPECT_TRUE(offer->CanShowRewards());
    EXPECT_FALSE(ButtonShown());
}

TEST_F(OutOfKeysRewardTest, AnUnmakeablePopupOrALateAnswerPaysNothingAndTheOfferStaysReady) {
    BootInLobby(0);
    // The popup is now built without its panel component. The offer must log the failure, remove
    // the object and stay ready, with no rest begun.
    engine::Scene::RegisterTemplate("Popup/AdOrClosePanel", [](engine::Scene& s, engine::Transform* parent) {
        return s.CreateGameObject("NotAnOffer", parent);
    });
    offer->ShowPanel();
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "OutOfKeysReward.ShowPanel"));
    Frames(2);
    EXPECT_EQ(scene->Find("Game/PopupCanvas/NotAnOffer"), nullptr);
    EXPECT_TRUE(offer->CanShowRewards());

    // The button's ad answers after the lobby's button went away.
    button->adButton->onClick.Invoke();
    // The button goes after the ad was requested and before it is answered. The late answer pays
    // no keys and starts no rest; the test does not touch the button from here on.
    scene->Destroy(&button->gameObject());
    Frames(5);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "ad answer arrived"));
    EXPECT_EQ(TheBank().Keys(), 0);
    EXPECT_TRUE(offer->CanShowRewards());
}

TEST_F(OutOfKeysRewardTest, TheShownButtonTurnsOneWayPulsesAndStopsWhenHidden) {
    BootInLobby(0);
    // Entering the lobby with 0 keys already started the animation. Hiding the button first makes
    // the next Show start its tweens from the beginning.
    button->Show(false, "");
    EXPECT_FALSE(button->Animating());
    button->Show(true, "+6 KEYS");
    EXPECT_EQ(ButtonText(), "+6 KEYS");
    engine::Transform& rays = button->_rotationTransform->transform();
    engine::Transform& root = button->_rootTransform->transform();
    // For a turn about z alone the quaternion holds the sine and cosine of half the angle, so
    // twice the arc tangent gives the angle back, up to a full turn.
    auto zAngle = [&] {
        glm::quat q = rays.LocalRotation();
        return glm::degrees(2.0f * std::atan2(q.z, q.w));
    };
    // Compares angles modulo 360 with 3 degrees to spare: 90 and -270 differ by 360, which folds
    // to 0 and counts as equal.
    auto near = [](float a, float b) { return std::abs(std::remainder(a - b, 360.0f)) < 3.0f; };
    Frames(1);  // the tweens take their start here
    EXPECT_NEAR(root.LocalScale().x, 0.9f, 1e-3f);
    // Half a second in, the scale is halfway from 0.9 to 1.0; the next 30 frames complete it.
    Frames(30);
    EXPECT_NEAR(root.LocalScale().x, 0.95f, 0.01f);
    Frames(30);
    EXPECT_NEAR(root.LocalScale().x, 1.0f, 0.01f);
    Frames(15);  // 1.25 s
    EXPECT_TRUE(near(zAngle(), -90.0f)) << zAngle();
    Frames(150);  // 3.75 s
    EXPECT_TRUE(near(zAngle(), -270.0f)) << zAngle();
    // At 72 degrees a second the rays stand at -450, the same as -90. Had they swung back after
    // one full turn, they would stand at -270 instead.
    Frames(150);  // 6.25 s: on into the second turn, not back
    EXPECT_TRUE(near(zAngle(), -90.0f)) << zAngle();
    button->Show(false, "");
    EXPECT_FALSE(button->Animating());
}
