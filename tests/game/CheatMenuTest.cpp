// The developer menu in the whole game scene: its inputs, the bank and the level manager, the
// interface switch, and the setting that leaves it out.
#include "CheatMenu.h"

#include <fstream>
#include <memory>

#include "Bank.h"
#include "Battle/BattleLevelManager.h"
#include "Battle/BattleLevelUI.h"
#include "BattleController.h"
#include "GameManager.h"
#include "GlobalEventManager.h"
#include "LobbyController.h"
#include "SaveManager.h"
#include "ScriptableObject/AreaData.h"
#include "Training/Training.h"
#include "UI/CheatMenuScreen.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Automation.h"
#include "support/GameFixture.h"
#include "support/ScratchFolder.h"

using namespace engine;

TEST(CheatMenuNumberTest, WholeNumbersAreSpacesSignAndDigitsWithinThirtyTwoBits) {
    // An empty optional marks text that must be refused. Spaces are accepted around the number but
    // not inside it. The row with twenty zeros before the 1 shows that the range is judged by
    // value and not by the count of digits. The lowest int is written as a subtraction because
    // 2147483648 does not fit an int literal.
    struct Case {
        const char* text;
        std::optional<int> expected;
    } cases[] = {{"250", 250},          {"+5", 5},           {" 7 ", 7},          {"-3", -3},
                 {"007", 7},            {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
                 {"2147483648", {}},    {"99999999999", {}}, {"1e3", {}},         {"12abc", {}},
                 {"", {}},              {"   ", {}},         {"+", {}},           {"- 5", {}},
                 {"1 2", {}},           {"000000000000000000001", 1}};
    for (const Case& c : cases) EXPECT_EQ(CheatMenu::ReadWholeNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(CheatMenuSceneTest, TheSettingDecidesWhetherIconAndMenuAreBuilt) {
    Log::StartCapture();
    ScratchFolder dir;
    Scene scene;
    scene.MakeCurrent();
    // Null managers and empty canvases are enough here, since each call must return before it
    // builds anything.
    EXPECT_EQ(BuildCheatMenu(scene, nullptr, dir.Path(), GameCanvases{}, nullptr), nullptr);  // no settings file
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next call reads it. Opening the file again below replaces its contents.
    std::ofstream(dir.Path() / "settings.json") << R"({"cheatMenu": false})";
    EXPECT_EQ(BuildCheatMenu(scene, nullptr, dir.Path(), GameCanvases{}, nullptr), nullptr);
    std::ofstream(dir.Path() / "settings.json") << R"({"cheatMenu": "yes"})";  // wrong type: logged, left out
    EXPECT_EQ(BuildCheatMenu(scene, nullptr, dir.Path(), GameCanvases{}, nullptr), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "cheatMenu"));
    // Being left out means leaving no trace: not even a root object may remain from the three
    // calls.
    EXPECT_TRUE(scene.Roots().empty());
    Log::StopCapture();
}

namespace {
// Runs the whole game up to the lobby and keeps pointers to the parts the menu acts on. The scene
// owns the menu and the bank, so those pointers are good only while that scene lives.
class CheatMenuTest : public GameFixture {
protected:
    // Boots twice. The first boot gives access to the trainings and the save; with the trainings
    // completed and written out, the second must open the lobby, where the menu's icon is. The
    // objects are looked up after the last boot so that they belong to the running scene. A failed
    // ASSERT here makes the test framework skip the test body.
    void SetUp() override {
        GameFixture::SetUp();
        BootToFirstMode();
        for (TrainingType step : {TrainingType::BattleTraining, TrainingType::ChestTraining, TrainingType::DropChanceTraining,
                                  TrainingType::DropChanceFreeUpgradeTraining, TrainingType::ReleaseToShotTraining})
            refs.training->CompleteTraining(step);
        SaveManager::instance->File().SetBool("rateUs", false);  // no rate prompt over the lobby
        GlobalEventManager::SaveFromCacheToFile();
        BootToFirstMode();
        ASSERT_EQ(GameManager::GameMode, GameMode::Lobby);
        GameObject* canvas = scene->Find("Game/CheatMenuCanvas");
        ASSERT_NE(canvas, nullptr);
        menu = canvas->GetComponent<CheatMenu>();
        ASSERT_NE(menu, nullptr);
        levels = refs.gameManager->_battleController->_levelManager.Get();
        bank = scene->Find("Game/Services")->GetComponent<Bank>();
    }
    // The frames after the tap let the interface respond before the caller checks it. A failed
    // ASSERT leaves this helper but not the test that called it.
    void Tap(const std::string& path) {
        ASSERT_TRUE(ui::Automation(*scene).Tap(path)) << path;
        Frames(3);
    }
    static std::string Panel(const char* name) { return std::string("Game/CheatMenuCanvas/Menu/Panel/") + name; }
    ui::InputField* Field(const char* name) const { return scene->Find(Panel(name))->GetComponent<ui::InputField>(); }
    std::string AreaText() const { return scene->Find(Panel("CurrentArea"))->GetComponent<ui::Text>()->GetText(); }
    GameObject* Icon() const { return scene->Find("Game/LobbyCanvas/CheatMenuIcon"); }
    GameObject* MenuPanel() const { return scene->Find("Game/CheatMenuCanvas/Menu"); }
    // Types both numbers as a tester would, counted from one, and presses the button. The level
    // manager counts from zero, so "3" and "5" become 2 and 4.
    void Select(const char* world, const char* area) {
        Field("WorldInput")->SetText(world);
        Field("AreaInput")->SetText(area);
        Tap(Panel("SelectButton"));
    }
    // Looks for the click among the voices now sounding. An earlier tap can leave its own click
    // there, so callers stop all voices before the tap they want to judge.
    bool Clicked() const {
        for (const auto& v : Audio::Voices().Voices())
            if (v.clip == "click") return true;
        return false;
    }

    CheatMenu* menu = nullptr;
    BattleLevelManager* levels = nullptr;
    Bank* bank = nullptr;
};
}  // namespace

TEST_F(CheatMenuTest, TheIconOpensTheMenuOnTheCurrentAreaAndSelectSetsTheNextBattle) {
    // The indices count from zero, so world 1 and area 2 must be shown as "AREA 2-3".
    levels->Cheat(1, 2);
    Tap("Game/LobbyCanvas/CheatMenuIcon");
    ASSERT_TRUE(MenuPanel()->ActiveSelf());
    EXPECT_EQ(AreaText(), "AREA 2-3");

    // Numbers below one and text that is no whole number both lead to the first world or area.
    // 99999999999 does not fit an int, so it counts as unreadable and gives the first entry, not
    // the last.
    struct Case {
        const char* world;
        const char* area;
        int expectedWorld, expectedArea;
    } cases[] = {{"1", "1", 0, 0}, {"0", "0", 0, 0}, {"-3", "-1", 0, 0}, {"abc", "", 0, 0}, {"3", "5", 2, 4},
                 {"+2", "2", 1, 1}, {"99999999999", "99999999999", 0, 0}};
    for (const Case& c : cases) {
        // Moves the selection to a place no case expects, so a button that did nothing could not
        // pass on the previous case's result.
        levels->Cheat(7, 3);
        Audio::Voices().StopAll();
        Select(c.world, c.area);
        EXPECT_EQ(levels->CurrentWorld(), c.expectedWorld) << c.world;
        EXPECT_EQ(levels->CurrentAreaIndex(), c.expectedArea) << c.area;
        EXPECT_EQ(AreaText(), BattleLevelUI::AreaName(c.expectedWorld, c.expectedArea));
        EXPECT_EQ(Field("WorldInput")->GetText(), "");
        EXPECT_EQ(Field("AreaInput")->GetText(), "");
        EXPECT_TRUE(Clicked());
    }

    // Worlds here have five areas: the menu's sixth is refused before it reaches the level manager.
    Select("2", "4");
    // The 9 is first clamped to 6, which is the number in the log, and then refused because this
    // world has five areas. The selection made just before must survive, so index 3 is still
    // expected.
    Select("2", "9");
    EXPECT_EQ(levels->CurrentAreaIndex(), 3);
    EXPECT_EQ(AreaText(), "AREA 2-4");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "area 6 cannot be selected"));
    EXPECT_EQ(Field("AreaInput")->GetText(), "9");  // left for the tester to mend

    // A world with six areas takes it: area inputs past six clamp to the sixth.
    auto six = std::make_shared<AreaData>();
    // Six default containers are enough for selecting an area. This world is taken off the list
    // again before a battle starts.
    six->_areaContainers.resize(6);
    levels->_areaDatas.push_back(six);
    const int sixth = int(levels->_areaDatas.size());  // that world's number in the menu
    Select(std::to_string(sixth).c_str(), "9");
    EXPECT_EQ(levels->CurrentWorld(), sixth - 1);
    EXPECT_EQ(levels->CurrentAreaIndex(), 5);

    // The next battle plays the selection and its header shows it.
    levels->_areaDatas.pop_back();
    // The selection still points at the world just removed, so a real one is chosen before the
    // battle.
    Select("2", "4");
    Tap("Game/CheatMenuCanvas/Menu/Panel/CloseButton");
    EXPECT_FALSE(MenuPanel()->ActiveSelf());
    refs.lobbyController->battleButton.Invoke();
    // Five frames of 0.02 s give the battle a tenth of a second to start and fill its header.
    Frames(5, 0.02f);
    EXPECT_EQ(scene->Find("Game/BattleCanvas/Header/AreaName")->GetComponent<ui::Text>()->GetText(), "AREA 2-4");
}

TEST_F(CheatMenuTest, OnlyPositiveWholeAmountsAreAddedAndTheInputThenResets) {
    Tap("Game/LobbyCanvas/CheatMenuIcon");
    ui::InputField* amount = Field("AmountInput");
    // Four refused inputs meet three buttons. All three balances are read before each tap and
    // compared after it, so an amount landing in the wrong balance would show up too.
    for (const char* bad : {"0", "-10", "", "99999999999"})
        for (const char* button : {"MoneyButton", "GemsButton", "KeysButton"}) {
            amount->SetText(bad);
            const int money = bank->Money(), diamonds = bank->Diamonds(), keys = bank->Keys();
            Audio::Voices().StopAll();
            Tap(Panel(button));
            EXPECT_EQ(bank->Money(), money) << bad;
            EXPECT_EQ(bank->Diamonds(), diamonds) << bad;
            EXPECT_EQ(bank->Keys(), keys) << bad;
            // A refused amount stays in the field, and the click still sounds.
            EXPECT_EQ(amount->GetText(), bad);
            EXPECT_TRUE(Clicked()) << button;
        }
    // The success messages checked below begin with this word, so its absence means that none of
    // the twelve refused taps reported an addition.
    EXPECT_FALSE(Log::Contains(LogLevel::Info, "Добавлено"));

    const int money = bank->Money(), diamonds = bank->Diamonds();
    amount->SetText("250");
    Tap(Panel("MoneyButton"));
    EXPECT_EQ(bank->Money(), money + 250);
    // The field resets to "0", which is itself a refused amount, so a second press would add
    // nothing.
    EXPECT_EQ(amount->GetText(), "0");
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "Добавлено монет: 250"));
    amount->SetText("12");
    Tap(Panel("GemsButton"));
    EXPECT_EQ(bank->Diamonds(), diamonds + 12);
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "Добавлено кристаллов: 12"));
    // Any keys already held would carry the sum past the int range. The log still reports the
    // amount typed, not the part that fitted.
    amount->SetText("2147483647");  // the bank stops at the largest balance
    Tap(Panel("KeysButton"));
    EXPECT_EQ(bank->Keys(), 2147483647);
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "Добавлено ключей: 2147483647"));
    // The test never asks for a save, so the purchase must reach the file by itself. The default
    // of -1 tells a missing entry from a real balance.
    EXPECT_EQ(SaveManager::instance->File().GetInt("money", -1), money + 250);
}

TEST_F(CheatMenuTest, TheSwitchHidesTheMainInterfaceAndClosingTheMenuBringsItBack) {
    GameObject* lobby = scene->Find("Game/LobbyCanvas");
    GameObject* statusBar = scene->Find("Game/StatusBarCanvas");
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(statusBar, nullptr);
    // The canvas states are read before the switch is used, so the test compares against what the
    // lobby really had.
    const bool lobbyEnabled = lobby->GetComponent<ui::Canvas>()->Enabled();
    const bool statusEnabled = statusBar->GetComponent<ui::Canvas>()->Enabled();
    Tap("Game/LobbyCanvas/CheatMenuIcon");
    auto* handle = scene->Find(Panel("InterfaceSwitch/Handle"))->GetComponent<ui::RectTransform>();
    auto* tint = scene->Find(Panel("InterfaceSwitch"))->GetComponent<ui::Image>();
    const float distance = menu->HandleDistance();
    // The handle sits at plus this distance when on and minus it when off; at zero the two
    // positions could not be told apart.
    EXPECT_GT(distance, 0.0f);
    EXPECT_EQ(handle->AnchoredPosition().x, distance);
    const Color on = tint->color;

    Tap(Panel("InterfaceSwitch"));
    EXPECT_FALSE(menu->InterfaceActive());
    EXPECT_EQ(handle->AnchoredPosition().x, -distance);
    EXPECT_NE(tint->color, on);
    EXPECT_FALSE(Icon()->ActiveSelf());
    // Invisible and untouchable, with the canvas switcher's states untouched.
    EXPECT_EQ(lobby->GetComponent<ui::Canvas>()->Enabled(), lobbyEnabled);
    EXPECT_EQ(statusBar->GetComponent<ui::Canvas>()->Enabled(), statusEnabled);
    // Goes to the automation directly because the fixture's helper asserts that a tap succeeds,
    // and this one must fail.
    EXPECT_FALSE(ui::Automation(*scene).Tap("Game/LobbyCanvas/BattleButton"));
    // The hiding is done by a canvas group with alpha 0, which is why the canvases can keep their
    // enabled state.
    auto* group = lobby->GetComponent<ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_TRUE(MenuPanel()->ActiveInHierarchy());  // the menu's own canvas stays

    Tap(Panel("InterfaceSwitch"));
    EXPECT_TRUE(menu->InterfaceActive());
    EXPECT_EQ(handle->AnchoredPosition().x, distance);
    EXPECT_EQ(tint->color, on);
    EXPECT_TRUE(Icon()->ActiveSelf());
    // Showing the interface again disables the group but leaves it on the canvas.
    EXPECT_FALSE(group->Enabled());

    // Closed while hidden: the interface and the icon come back with the menu gone.
    Tap(Panel("InterfaceSwitch"));
    // Closing must undo the switch as well: otherwise the icon would stay hidden and the menu
    // could not be opened again.
    Tap(Panel("CloseButton"));
    EXPECT_FALSE(MenuPanel()->ActiveSelf());
    EXPECT_TRUE(menu->InterfaceActive());
    EXPECT_TRUE(Icon()->ActiveSelf());
    EXPECT_EQ(handle->AnchoredPosition().x, distance);
    EXPECT_TRUE(ui::Automation(*scene).Tap("Game/LobbyCanvas/CheatMenuIcon"));
}

TEST_F(CheatMenuTest, TheBattleButtonHidesTheIconAndTheReturnToTheLobbyShowsIt) {
    // The click is raised directly and no frame runs, so the icon must be hidden within the call
    // itself.
    scene->Find("Game/LobbyCanvas/BattleButton")->GetComponent<ui::Button>()->onClick.Invoke();
    EXPECT_FALSE(Icon()->ActiveSelf());
    GlobalEventManager::OnBattleReturnToLobbyButtonClicked.Invoke();
    EXPECT_TRUE(Icon()->ActiveSelf());
    // Gone with its scene, the menu leaves no listener behind.
    scene.reset();
    // The event is static and outlives the scene. A listener still registered would run on a
    // destroyed menu here, so getting through this call is the whole check.
    GlobalEventManager::OnBattleReturnToLobbyButtonClicked.Invoke();
}
