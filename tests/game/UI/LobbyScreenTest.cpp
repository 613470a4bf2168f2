/*
 * Boots the game into the lobby and plays it like a user, with taps and drags sent to widgets
 * found by scene path. The outcome is then read from the widgets, the save file, the audio mixer
 * and the recorded link launches. The tests share one fixture, which first gets the tutorials and
 * the rate prompt out of the way so that nothing covers the lobby. Input takes effect over frames,
 * so the tap helpers run a few frames before anything is checked.
 */
#include <gtest/gtest.h>

#include "Bank.h"
#include "GameManager.h"
#include "GlobalEventManager.h"
#include "LobbyController.h"
#include "Lobby/Inventory.h"
#include "ScriptableObject/Icons.h"
#include "SaveManager.h"
#include "SharedData.h"
#include "Training/Training.h"
#include "UI/RateUs.h"
#include "UI/SettingsPanel.h"
#include "UI/StatusBar.h"
#include "Audio/AudioManager.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Application.h"
#include "engine/ui/Automation.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedInput.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {
// Boots twice: the first boot creates the managers that can write a finished save, and the second
// starts from that save and lands in the lobby.
class LobbyScreenTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        BootToFirstMode();
        // Every tutorial step done: the lobby opens with no tutorial popup over it.
        for (TrainingType step : {TrainingType::BattleTraining, TrainingType::ChestTraining, TrainingType::DropChanceTraining,
                                  TrainingType::DropChanceFreeUpgradeTraining, TrainingType::ReleaseToShotTraining})
            refs.training->CompleteTraining(step);
        SaveManager::instance->File().SetBool("rateUs", false);  // already answered: no rate prompt over the lobby
        // The flags above must reach the file before the next boot, which takes its state from the
        // save.
        GlobalEventManager::SaveFromCacheToFile();
        BootToFirstMode();
        // A fatal failure here in SetUp keeps the test body from running against another game
        // mode.
        ASSERT_EQ(GameManager::GameMode, GameMode::Lobby);
    }
    void TearDown() override {
        // PrivacyOpensOnlyWebAddressesAndTheRateButtonGoesForGood installs a launcher that refers
        // to a local vector, so it must not stay installed after the test.
        Application::Reset();
        GameFixture::TearDown();
    }
    // ASSERT_TRUE leaves just this helper when the path can't be tapped. The calling test goes on,
    // with the failure already recorded under that path.
    void Tap(const std::string& path) {
        ui::Automation automation(*scene);
        ASSERT_TRUE(automation.Tap(path)) << path;
        Frames(3);
    }
    // Taps a screen position instead of a named widget, for places such as the backdrop where the
    // point itself matters.
    void TapAt(glm::vec2 point) {
        ui::ScriptedInput::Of(*scene).Tap(point);
        Frames(3);
    }
    // Null means that the popup is closed, which is how the tests detect closing.
    GameObject* Popup() const { return scene->Find("Game/PopupCanvas/SettingsPopup"); }
    ui::Slider* Slider(const char* name) const {
        return scene->Find(std::string("Game/PopupCanvas/SettingsPopup/Panel/") + name)->GetComponent<ui::Slider>();
    }
    // The fallback of -1 lies outside the slider range of 0 to 1, so a key that was never stored
    // can't pass for a real value.
    float Saved(const char* key) const { return SaveManager::instance->File().GetFloat(key, -1.0f); }
    float Db(const char* parameter) const {
        // Starts at a value that none of the tests expect, so a read that leaves it untouched
        // fails the comparison.
        float v = 1.0f;
        AudioManager::Instance->AudioMixer()->GetFloat(parameter, v);
        return v;
    }
    // Searches the current voices by clip name, so a click from an earlier tap can still count.
    // Call StopAll first when a new click has to be proved.
    bool ClickPlayed() const {
        for (const auto& v : Audio::Voices().Voices())
            if (v.clip == "click") return true;
        return false;
    }
};
}  // namespace

TEST_F(LobbyScreenTest, TheLobbyShowsTheBalancesAndItsBattleButtonStartsABattle) {
    const GameCanvases& c = refs.canvases;
    EXPECT_TRUE(c.lobby.canvas->Enabled());
    EXPECT_FALSE(c.battle.canvas->Enabled());
    EXPECT_TRUE(c.statusBar.canvas->Enabled());
    EXPECT_FALSE(c.shop.canvas->Enabled());
    auto* money = scene->Find("Game/StatusBarCanvas/Bar/Money/Value")->GetComponent<ui::Text>();
    EXPECT_EQ(money->GetText(), "0");
    scene->FindObjectsOfType<Bank>().at(0)->AddCurrency(CurrencyType::Money, 250);
    // No frame runs between the deposit and this check: the label has to follow the bank within
    // the AddCurrency call.
    EXPECT_EQ(money->GetText(), "250");
    for (const char* button : {"ChestButton", "SettingsButton", "DailyQuestButton", "OfflineKeysButton", "ShopButton",
                               "DropChanceButton", "GearInfoButton"})
        EXPECT_NE(scene->Find(std::string("Game/LobbyCanvas/") + button), nullptr) << button;

    // Starting a battle swaps three canvases: the lobby and the status bar go off, and the battle
    // canvas comes on.
    Tap("Game/LobbyCanvas/BattleButton");
    EXPECT_EQ(GameManager::GameMode, GameMode::Battle);
    EXPECT_FALSE(c.lobby.canvas->Enabled());
    EXPECT_TRUE(c.battle.canvas->Enabled());
    EXPECT_FALSE(c.statusBar.canvas->Enabled());
}

TEST_F(LobbyScreenTest, TheInventoryCellsStartEmptyShowEquippedItemsAndKeepTheirLookForLevelZero) {
    // Gives a missing sprite a printable name, so a failed comparison shows it instead of
    // dereferencing null.
    auto name = [](const ui::SpriteRef& s) { return s ? s->name : std::string("<nothing>"); };
    const auto& cells = refs.canvases.lobby.inventoryCells;
    for (int t = 0; t < ItemTypeCount; ++t) {
        const InventoryCellWidgets& w = cells[size_t(t)];
        // Stops before the null widgets are used below and reports the index of the item type that
        // lacks them.
        ASSERT_TRUE(w.rarityIcon && w.itemIcon && w.levelTMP) << t;
        EXPECT_EQ(name(w.rarityIcon->sprite), "ui_cell_empty") << t;
        EXPECT_EQ(name(w.itemIcon->sprite), "ui_cell_empty_icon") << t;
        EXPECT_EQ(w.levelTMP->GetText(), "") << t;
    }
    // Ties the cell array to the scene by pointer: the rarity image sits on the cell object
    // itself, and the array index is the ItemType value.
    EXPECT_EQ(scene->Find("Game/LobbyCanvas/ClothCells/Vest")->GetComponent<ui::Image>(),
              cells[size_t(ItemType::Vest)].rarityIcon);
    EXPECT_EQ(scene->Find("Game/LobbyCanvas/WeaponCells/Rifle")->GetComponent<ui::Image>(),
              cells[size_t(ItemType::Rifle)].rarityIcon);

    Icons* icons = scene->FindObjectsOfType<Icons>().at(0);
    Inventory* inventory = refs.lobbyController->_inventory;
    // The third argument is the level and the fourth picks the sprite: this vest must show "Lv. 3"
    // and icon_vest_2.
    inventory->EquipItem(Item(ItemType::Vest, Rarity::Blue, 3, 2));
    inventory->EquipItem(Item(ItemType::Rifle, Rarity::Gold, 7, 1));
    const InventoryCellWidgets& vest = cells[size_t(ItemType::Vest)];
    EXPECT_EQ(vest.itemIcon->sprite, icons->GetItemSprite(ItemType::Vest, 2));
    EXPECT_EQ(name(vest.itemIcon->sprite), "icon_vest_2");
    EXPECT_EQ(vest.rarityIcon->sprite, icons->GetRaritySprite(Rarity::Blue));
    EXPECT_EQ(vest.levelTMP->GetText(), "Lv. 3");
    const InventoryCellWidgets& rifle = cells[size_t(ItemType::Rifle)];
    EXPECT_EQ(rifle.itemIcon->sprite, icons->GetItemSprite(ItemType::Rifle, 1));
    EXPECT_EQ(rifle.rarityIcon->sprite, icons->GetRaritySprite(Rarity::Gold));
    EXPECT_EQ(rifle.levelTMP->GetText(), "Lv. 7");
    EXPECT_EQ(name(cells[size_t(ItemType::Boots)].rarityIcon->sprite), "ui_cell_empty");  // the others stay empty

    // A level-0 item is taken but drawn as nothing: the cell keeps the look it had.
    inventory->EquipItem(Item(ItemType::Vest, Rarity::Gold, 0, 3));
    // The inventory and the cell now differ on purpose: the stored vest has level 0, while the
    // cell still shows the blue level 3 one.
    EXPECT_EQ(inventory->GetItem(ItemType::Vest).Level, 0);
    EXPECT_EQ(vest.itemIcon->sprite, icons->GetItemSprite(ItemType::Vest, 2));
    EXPECT_EQ(vest.rarityIcon->sprite, icons->GetRaritySprite(Rarity::Blue));
    EXPECT_EQ(vest.levelTMP->GetText(), "Lv. 3");
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(LobbyScreenTest, TheSettingsPopupOpensFilledStoresOnEveryChangeAndClosesFromItsBackdrop) {
    Frames(1);
    EXPECT_FLOAT_EQ(Db("MusicVolume"), -10.0f);  // a fresh install at full volume
    Tap("Game/LobbyCanvas/SettingsButton");
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(ClickPlayed());
    EXPECT_FLOAT_EQ(Slider("MusicSlider")->Value(), 1.0f);
    EXPECT_FLOAT_EQ(Slider("SoundsSlider")->Value(), 1.0f);
    EXPECT_FALSE(SaveManager::instance->File().HasKey("settingsMusic"));  // opening stores nothing
    auto* version = scene->Find("Game/PopupCanvas/SettingsPopup/Panel/Version")->GetComponent<ui::Text>();
    EXPECT_EQ(version->GetText(), "v" + Application::Version());

    // Press the music slider and drag past the left end of its track.
    ui::Automation automation(*scene);
    // The drag goes far enough left to push the value below the range, so the slider has to clamp
    // it to exactly 0.
    ASSERT_TRUE(automation.Drag("Game/PopupCanvas/SettingsPopup/Panel/MusicSlider", glm::vec2(-400.0f, 0.0f), 6));
    Frames(10);
    EXPECT_FLOAT_EQ(Slider("MusicSlider")->Value(), 0.0f);
    EXPECT_FLOAT_EQ(Saved("settingsMusic"), 0.0f);
    // The sounds slider was not touched, yet its key now exists: a change to one volume stores
    // both.
    EXPECT_FLOAT_EQ(Saved("settingsSounds"), 1.0f);
    // Zero volume has no finite decibel value, so the mixer gets a floor of -80 instead.
    EXPECT_FLOAT_EQ(Db("MusicVolume"), -80.0f);

    Tap("Game/PopupCanvas/SettingsPopup/Panel/VibroButton");
    EXPECT_FALSE(SharedData::Vibrate);
    // The default is true, so false can come only from a stored value.
    EXPECT_FALSE(SaveManager::instance->File().GetBool("settingsVibro", true));
    auto* handle = scene->Find("Game/PopupCanvas/SettingsPopup/Panel/VibroButton/Handle")->GetComponent<ui::RectTransform>();
    EXPECT_FLOAT_EQ(handle->AnchoredPosition().x, -28.0f);

    // The panel itself is part of the popup: a tap on it keeps it open.
    auto* panel = scene->Find("Game/PopupCanvas/SettingsPopup/Panel")->GetComponent<ui::RectTransform>();
    // A point 12 units in from the panel's minimum corner, which is inside the panel and not on
    // the backdrop.
    glm::vec2 panelPoint = panel->ScreenRect().Min() + glm::vec2(12.0f, 12.0f);
    TapAt(panelPoint);
    ASSERT_NE(Popup(), nullptr);

    // Clears the clicks of the earlier taps, so the check after the backdrop tap proves a new one.
    Audio::Voices().StopAll();
    TapAt(glm::vec2(10.0f, 10.0f));  // the backdrop around the panel
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_TRUE(ClickPlayed());

    Tap("Game/LobbyCanvas/SettingsButton");  // opens with the stored values
    ASSERT_NE(Popup(), nullptr);
    EXPECT_FLOAT_EQ(Slider("MusicSlider")->Value(), 0.0f);
    Tap("Game/PopupCanvas/SettingsPopup/Panel/CloseButton");
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(LobbyScreenTest, PrivacyOpensOnlyWebAddressesAndTheRateButtonGoesForGood) {
    std::vector<std::string> opened;
    // Records each address and reports success, so the test can inspect launches without opening a
    // browser.
    Application::SetUrlLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Tap("Game/LobbyCanvas/SettingsButton");
    Tap("Game/PopupCanvas/SettingsPopup/Panel/PrivacyButton");
    ASSERT_EQ(opened.size(), 1u);
    // rfind with position 0 matches only at the start, so this tests the prefix of the address.
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u);

    Popup()->GetComponent<SettingsPanel>()->PrivacyPolicy = "file:///etc/passwd";
    Tap("Game/PopupCanvas/SettingsPopup/Panel/PrivacyButton");
    // The count stays at 1 because the file address is refused before it reaches the launcher.
    EXPECT_EQ(opened.size(), 1u);

    Tap("Game/PopupCanvas/SettingsPopup/Panel/RateUsButton");
    EXPECT_TRUE(scene->FindObjectsOfType<RateUs>().at(0)->IsLoveIt());
    ASSERT_EQ(opened.size(), 2u);  // the rate button opens the store page
    EXPECT_EQ(opened[1].rfind("https://example.com/dungeon/store/details?id=", 0), 0u);
    EXPECT_FALSE(scene->Find("Game/PopupCanvas/SettingsPopup/Panel/RateUsButton")->ActiveSelf());
    Tap("Game/PopupCanvas/SettingsPopup/Panel/CloseButton");
    // Opening the popup again shows that the hidden button comes from the remembered answer, not
    // just from the state of the closed panel.
    Tap("Game/LobbyCanvas/SettingsButton");
    EXPECT_FALSE(scene->Find("Game/PopupCanvas/SettingsPopup/Panel/RateUsButton")->ActiveSelf());
}
