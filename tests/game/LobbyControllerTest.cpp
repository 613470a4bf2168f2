/*
 * Boots a lobby, puts a counting spy in place of the out-of-keys offer, then changes the mode or
 * presses the chest and checks keys, popups, sounds and log messages. Start comes first in each
 * test, because the other helpers need the booted scene. The spy goes in after the boot, so what
 * the boot itself asked of the offer is not counted.
 */
#include <gtest/gtest.h>

#include "Bank.h"
#include "Rewards/OutOfKeysReward.h"
#include "Training/Training.h"
#include "UI/UIFactory.h"
#include "engine/core/Errors.h"
#include "support/LobbyFixture.h"

using namespace engine;

namespace {
// Counts the calls the lobby makes on the out-of-keys offer.
class OfferSpy : public OutOfKeysReward {
public:
    int adButtons = 0, panels = 0;
    void ShowAdButton() override { ++adButtons; }
    void ShowPanel() override { ++panels; }
};

class LobbyControllerTest : public LobbyFixture {
protected:
    // Belongs to the scene; each Start makes a new one with both counts at zero.
    OfferSpy* spy = nullptr;
    void Start(const std::string& save) {
        BootFrom(save);
        spy = scene->CreateGameObject("OfferSpy")->AddComponent<OfferSpy>();
        refs.lobbyController->_outOfKeysReward = spy;
    }
    // Emptying the bank first makes the result exact, whatever the save held.
    void SetKeys(int keys) {
        Bank* bank = scene->FindObjectsOfType<Bank>().at(0);
        bank->TrySubtractCurrency(CurrencyType::Keys, bank->Keys());
        bank->AddCurrency(CurrencyType::Keys, keys);
    }
    Bank* GetBank() const { return scene->FindObjectsOfType<Bank>().at(0); }
    void PressChest() {
        // Drops earlier sounds, so Played counts those of this press alone.
        Audio::Reset();
        Opener()->openLootboxButton->Press();
    }
};
}  // namespace

TEST_F(LobbyControllerTest, EachEntryOffersThePendingTutorialStepOrElseTheRatePromptThenChecksTheKeys) {
    struct Case {
        int mask;
        int keys;
        const char* popupTemplate;  // the template the factory is asked for, or none
        int adButtons;
        const char* popupObject;  // the popup made, once its template exists
    };
    // 19 is 17 + 2, and that one bit moves the offer from the chest step to the drop chance step;
    // 31 has all five low bits set and offers none. The ad button follows the keys alone: asked
    // for at 0, not at 1.
    const Case cases[] = {
        {17, 0, "Popup/ChestTraining", 1, "Game/PopupCanvas/ChestTrainingPopup"},
        {19, 1, "Popup/DropChanceTraining", 0, "Game/PopupCanvas/DropChanceTrainingPopup"},
        {31, 0, nullptr, 1, nullptr},
        {31, 1, nullptr, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        Start("lobby_done.json");
        SaveManager::instance->File().SetInt("trainingProgress", c.mask);
        // Training has to take up the new mask, since the boot ran with the old one.
        refs.training->Init();
        SetKeys(c.keys);
        Log::ClearCaptured();
        refs.lobbyController->ChangeGameMode(GameMode::Lobby);
        if (c.popupObject)
            EXPECT_NE(scene->Find(c.popupObject), nullptr);
        else if (c.popupTemplate)
            EXPECT_TRUE(Log::Contains(LogLevel::Error, std::string("no template named \"") + c.popupTemplate + "\""));
        else
            EXPECT_FALSE(Log::Contains(LogLevel::Error, "no template named")) << "no tutorial popup once all is done";
        EXPECT_EQ(spy->adButtons, c.adButtons);
    }
}

TEST_F(LobbyControllerTest, ThePaidChestTakesOneKeyBeforeTheRollAndAnEmptyBankRefuses) {
    Start("lobby_done.json");
    SetKeys(1);
    PressChest();
    EXPECT_EQ(GetBank()->Keys(), 0);
    EXPECT_EQ(File().GetInt("keys", -1), 0);
    EXPECT_TRUE(Opener()->IsOpen());
    EXPECT_EQ(spy->adButtons, 1) << "the last key spent shows the ad button at once";
    EXPECT_EQ(spy->panels, 0);
    EXPECT_EQ(Played("click"), 1);

    // A second press while the chest is open pays nothing and rolls nothing.
    Item first = Opener()->lastGeneratedItem;
    // With keys in the bank, the refusal can only come from the open chest.
    SetKeys(3);
    PressChest();
    EXPECT_EQ(GetBank()->Keys(), 3);
    EXPECT_EQ(Opener()->lastGeneratedItem, first);

    // The opening gets time to finish before the item is equipped, and equipping closes the chest.
    // Were it still open, the next press would not test the empty bank.
    Frames(150);
    Compare()->equipButton->Press();
    ASSERT_FALSE(Opener()->IsOpen());
    SetKeys(0);
    PressChest();
    EXPECT_FALSE(Opener()->IsOpen());
    EXPECT_EQ(GetBank()->Keys(), 0);
    EXPECT_EQ(spy->panels, 1);
    EXPECT_EQ(Played("click_fail"), 1);
    EXPECT_EQ(Played("click"), 0);
}

TEST_F(LobbyControllerTest, AnImpossibleModeIsLoggedAndThrownAndTheBattleModeHidesTheStage) {
    Start("lobby_done.json");
    EXPECT_THROW(refs.lobbyController->ChangeGameMode(GameMode(7)), ArgumentOutOfRange);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "LobbyController.ChangeGameMode.mode 7 - ArgumentOutOfRangeException"));
    // The rejected mode does not keep the controller from taking a valid one afterwards.
    refs.lobbyController->ChangeGameMode(GameMode::Battle);
    EXPECT_FALSE(Opener()->IsOpen());
}
