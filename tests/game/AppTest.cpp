/*
 * Checks how command-line options are parsed, then boots a whole game without a window and plays
 * it through AutomationDriver. The usual path is options, GameHost, Boot, then a driver whose text
 * commands advance frames, tap or inspect objects and write one JSON answer per line to a stream.
 * Tests read that stream back and compare it with the scene or with static state such as
 * GameManager::GameMode. What the save folder holds before Boot decides where the game starts: a
 * fresh one leads to the first battle, a prepared one to the lobby.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <sstream>

#include "AppOptions.h"
#include "AutomationDriver.h"
#include "GameHost.h"
#include "GameManager.h"
#include "UI/SettingsPanel.h"
#include "engine/save/SaveFile.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/save/SaveLocation.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/services/LocalAdMediationService.h"
#include "support/GameFixture.h"

namespace {
// Makes a C-style argument list from strings. The pointers lead into args, a copy owned by this
// call, and into the static name, so they stay valid while ParseAppOptions runs.
bool Parse(std::vector<std::string> args, AppOptions& o, std::string& error) {
    std::vector<char*> argv;
    static std::string name = "game";
    // The first argument is the program's name, as in main; the options come after it.
    argv.push_back(name.data());
    for (auto& a : args) argv.push_back(a.data());
    return ParseAppOptions(int(argv.size()), argv.data(), o, error);
}
}  // namespace

TEST(AppOptionsTest, ParsesTheOptionsAndRejectsBadOnesWithAReason) {
    AppOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"--frames", "12", "--seed", "99", "--save-dir", "/tmp/x", "--screenshot", "a.png"}, o, error));
    // Parsed into an object of its own, because --headless and --screenshot are refused together.
    AppOptions headless;
    ASSERT_TRUE(Parse({"--headless"}, headless, error));
    EXPECT_TRUE(headless.headless);
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.seed, 99u);
    EXPECT_EQ(o.saveDir, "/tmp/x");
    EXPECT_EQ(o.screenshotPath, "a.png");

    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    } bad[] = {{{"--frames"}, "needs a value"},
               {{"--frames", "-3"}, "0 or more"},
               {{"--frames", "12x"}, "whole number"},
               {{"--seed", "abc"}, "whole number"},
               {{"--fly"}, "unknown option"},
               {{"--headless", "--screenshot", "a.png"}, "needs the window"},
               {{"--automation", GAME_DATA_DIR}, "is a folder"},
               {{"--automation", "/nonexistent/script.txt"}, "cannot be read"}};
    for (auto& c : bad) {
        // Fresh options and a fresh reason for each case, so nothing left by an earlier one can
        // satisfy the checks.
        AppOptions x;
        std::string e;
        EXPECT_FALSE(Parse(c.args, x, e)) << c.args[0];
        EXPECT_NE(e.find(c.fragment), std::string::npos) << e;
    }
}

namespace {
class AutomationTest : public GameFixture {
protected:
    // The save folder comes from the fixture and the seed is fixed, so runs start from the same
    // state.
    AppOptions HeadlessOptions() const {
        AppOptions o;
        o.headless = true;
        o.saveDir = saveDir.string();
        o.dataDir = GAME_DATA_DIR;
        o.seed = 1;
        return o;
    }
    // A finished first battle, so the game starts in the lobby.
    void WriteLobbySave() {
        engine::save::SaveFile file;
        file.Load(engine::save::SaveFilePath(saveDir));
        // Every tutorial step done: the lobby's own steps would lay their popups over it.
        ASSERT_TRUE(file.SetInt("trainingProgress", 31));
        ASSERT_TRUE(file.SetBool("rateUs", false));
        // The values have to be on disk, since the host opens the save on its own and does not see
        // this object.
        ASSERT_TRUE(file.Flush());
    }
    // Parses each line as a JSON document of its own. A line that is not JSON throws, which fails
    // the test.
    static std::vector<nlohmann::json> Answers(const std::string& text) {
        std::istringstream lines(text);
        std::string line;
        std::vector<nlohmann::json> answers;
        while (std::getline(lines, line)) answers.push_back(nlohmann::json::parse(line));
        return answers;
    }
    static const std::string SettingsButton;
    static const std::string BattleButton;
};
const std::string AutomationTest::SettingsButton = "Game/LobbyCanvas/SettingsButton";
const std::string AutomationTest::BattleButton = "Game/LobbyCanvas/BattleButton";
}  // namespace

// The bot photographs a stopped run by playing its commands again in a window: the window must
// then decide ads and bake navigation as the headless run did, or the replay parts from the run.
TEST_F(AutomationTest, AScriptedWindowDecidesAdsAndBakesAsTheHeadlessRunItRepeats) {
    struct Case {
        bool headless;
        const char* script;
        bool scriptDecidesAds;
        bool synchronousBakes;
    };
    // Either headless mode or a script is enough to turn both settings on. The plain window comes
    // after two cases that set them to true, so it also shows that Boot sets them back to false.
    for (const Case& c : {Case{true, "", true, true}, Case{false, "-", true, true}, Case{false, "", false, false},
                          Case{true, "-", true, true}}) {
        AppOptions o = HeadlessOptions();
        o.headless = c.headless;
        o.automationScript = c.script;
        // The host lives for one pass of the loop, so each case boots after the previous game is
        // gone.
        GameHost host(o);
        ASSERT_TRUE(host.Boot());
        EXPECT_EQ(engine::LocalAdMediationService::ScriptedByDefault(), c.scriptDecidesAds) << c.headless << c.script;
        EXPECT_EQ(engine::NavMeshSurface::SynchronousUpdates(), c.synchronousBakes) << c.headless << c.script;
    }
}

TEST_F(AutomationTest, AdvancesFramesDumpsTheTreeAndReadsSaveValues) {
    AppOptions o;
    o.headless = true;
    o.saveDir = saveDir.string();
    o.dataDir = GAME_DATA_DIR;
    o.seed = 1;
    GameHost host(o);
    ASSERT_TRUE(host.Boot());
    std::ostringstream out;
    AutomationDriver driver(host, out);
    // Seven commands give five answers: quit writes none, and the frames 5 after it never runs,
    // which is why FramesRun stays at 10.
    std::istringstream script("frames 10\ntree\nsave trainingProgress\nsave nothing-here\nbogus\nquit\nframes 5\n");
    EXPECT_EQ(driver.Run(script), 1);  // the unknown command counts as a failure
    EXPECT_EQ(driver.FramesRun(), 10);

    std::istringstream lines(out.str());
    std::string line;
    std::vector<nlohmann::json> answers;
    while (std::getline(lines, line)) answers.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers[0]["frames"], 10);
    bool sawGame = false;
    // The tree answer is an array of root objects.
    for (auto& root : answers[1])
        if (root["name"] == "Game") sawGame = root["activeInHierarchy"].get<bool>();
    EXPECT_TRUE(sawGame);
    EXPECT_EQ(answers[2]["value"], 16);  // the first battle marks the release-to-shoot step at once
    // Asking for a key that is not in the save is no error: it answers with a null value.
    EXPECT_TRUE(answers[3]["value"].is_null());
    EXPECT_TRUE(answers[4].contains("error"));
}

TEST_F(AutomationTest, TappingTheLobbysSettingsButtonOpensTheSettingsPopup) {
    WriteLobbySave();
    GameHost host(HeadlessOptions());
    ASSERT_TRUE(host.Boot());
    std::ostringstream out;
    AutomationDriver driver(host, out);
    // The first frames let the lobby come up before its widgets are listed, and the last ones give
    // the popup time to open.
    std::istringstream script("frames 20\ntappable\ntap " + SettingsButton + "\nframes 30\n");
    EXPECT_EQ(driver.Run(script), 0) << out.str();
    ASSERT_EQ(GameManager::GameMode, GameMode::Lobby);

    auto answers = Answers(out.str());
    ASSERT_EQ(answers.size(), 4u);
    bool battleListed = false;
    // The list has one entry for each widget that can be tapped; the battle button is looked up by
    // its path, so the order does not matter.
    for (auto& w : answers[1]["tappable"])
        if (w["path"] == BattleButton) {
            battleListed = true;
            EXPECT_EQ(w["kind"], "Button");
            auto rect = w["rect"];
            ASSERT_EQ(rect.size(), 4u);
            // Inside the 540x960 portrait screen, with a size.
            EXPECT_GE(rect[0].get<float>(), 0.0f);
            EXPECT_GE(rect[1].get<float>(), 0.0f);
            // The rectangle is x, y, width and height, so the far edge is a sum; half a pixel is
            // allowed for rounding.
            EXPECT_LE(rect[0].get<float>() + rect[2].get<float>(), 540.5f);
            EXPECT_LE(rect[1].get<float>() + rect[3].get<float>(), 960.5f);
            EXPECT_GT(rect[2].get<float>(), 0.0f);
            EXPECT_GT(rect[3].get<float>(), 0.0f);
        }
    EXPECT_TRUE(battleListed) << answers[1].dump();
    EXPECT_EQ(answers[2]["tap"], SettingsButton);
    EXPECT_TRUE(answers[2]["hit"].get<bool>());
    // The answer carries the frames run so far, which was 20 before the tap.
    EXPECT_GT(answers[2]["frames"].get<int>(), 20);  // the tap played out

    bool open = false;
    // The panel may exist while hidden, so finding one is not enough: it must be active along with
    // its parents.
    for (SettingsPanel* p : host.Scene().FindObjectsOfType<SettingsPanel>()) open |= p->gameObject().ActiveInHierarchy();
    EXPECT_TRUE(open);
}

TEST_F(AutomationTest, InterfaceCommandsAnswerBadInputWithAnErrorLine) {
    WriteLobbySave();
    GameHost host(HeadlessOptions());
    ASSERT_TRUE(host.Boot());
    // Each pair is a command and a part of the error it must give. Numbers with trailing junk,
    // zero where one is the least, and values past the upper limit are refused alike. In the
    // broken UTF-8 path the literal is split before "Canvas", because C++ would otherwise read the
    // C and a as more hex digits. The reply shows the bad byte as an escape, which keeps the JSON
    // valid.
    const std::pair<const char*, const char*> cases[] = {
        {"tap Game/LobbyCanvas/NoSuchButton", "no object at"},
        {"tap", "needs an object path"},
        {"hold Game/LobbyCanvas/BattleButton 0", "from 1 to 10000000"},
        {"hold Game/LobbyCanvas/BattleButton 3x", "from 1 to 10000000"},
        {"frames 3junk", "from 0 to 10000000"},
        {"frames 1000000000x", "from 0 to 10000000"},
        {"frames 10000001", "from 0 to 10000000"},
        {"frames -1", "from 0 to 10000000"},
        {"drag Game/LobbyCanvas/BattleButton 10px 0 5", "pixel delta"},
        {"joystick 0.5 0 99999999999", "from 1 to 10000000"},
        {"tap Game/\xc3\x28" "Canvas", "not valid UTF-8: tap Game/\\xc3(Canvas"},
        {"\xff\xfe", "not valid UTF-8: \\xff\\xfe"},
        {"drag Game/LobbyCanvas/BattleButton 10 nan 5", "pixel delta"},
        {"joystick 2 0 10", "between -1 and 1"},
        {"joystick 0.5 0 10", "no active joystick"},  // the lobby has none
        {"screenshot /tmp/never.png", "--headless"},
        {"inspect", "needs an object path"},
        {"inspect Game/NoSuchObject", "no object at"},
        {"hit Game/LobbyCanvas/BattleButton", "from 1 to 1000000000"},
        {"hit Game/LobbyCanvas/BattleButton 0", "from 1 to 1000000000"},
        {"hit Game/LobbyCanvas/BattleButton 5x", "from 1 to 1000000000"},
        {"hit Game/LobbyCanvas/BattleButton 5000000000", "from 1 to 1000000000"},
        {"hit Game/NoSuchObject 5", "no object at"},
        {"hit Game/LobbyCanvas/BattleButton 5", "takes damage"},
    };
    std::ostringstream out;
    AutomationDriver driver(host, out);
    // Runs before the loop so that the lobby is up; its own answer is thrown away by the first
    // reset of the stream.
    driver.Execute("frames 20");
    for (auto& [line, fragment] : cases) {
        // Emptied for each command, so exactly one answer line can be expected.
        out.str("");
        driver.Execute(line);
        auto answers = Answers(out.str());
        ASSERT_EQ(answers.size(), 1u) << line;
        ASSERT_TRUE(answers[0].contains("error")) << line << ": " << out.str();
        EXPECT_NE(answers[0]["error"].get<std::string>().find(fragment), std::string::npos) << line << ": " << out.str();
    }
    // The refused screenshot must not have created a file either.
    EXPECT_FALSE(std::filesystem::exists("/tmp/never.png"));
    EXPECT_EQ(driver.FramesRun(), 20);  // no bad command advanced the game
}

// Without a prepared save the game opens in the first battle, which has a joystick on screen.
TEST_F(AutomationTest, JoystickHoldsTheStickForTheFramesAskedAndReleasesIt) {
    GameHost host(HeadlessOptions());  // a fresh install: the first battle
    ASSERT_TRUE(host.Boot());
    std::ostringstream out;
    AutomationDriver driver(host, out);
    driver.Execute("frames 20");
    ASSERT_EQ(GameManager::GameMode, GameMode::Battle);
    // The battle's own stick: the tutorial's character plays at once, so its controls are on.
    engine::GameObject* area = host.Scene().Find("Game/BattleCanvas/Controls/Joystick");
    ASSERT_TRUE(area);
    auto* stick = area->GetComponent<engine::ui::Joystick>();
    ASSERT_TRUE(stick);
    driver.Execute("frames 1");

    int held = 0;
    // Called before each frame the driver runs. It counts the frames that find the stick pushed
    // fully left, seen from inside the command.
    driver.SetBeforeFrame([&] { held += stick->Horizontal() < -0.9f ? 1 : 0; });
    out.str("");
    driver.Execute("joystick -1 0 12");
    auto answers = Answers(out.str());
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_FALSE(answers[0].contains("error")) << out.str();
    // 12 frames were asked for. The bounds leave room for the frames in which the press and the
    // release take effect.
    EXPECT_GE(held, 10);
    EXPECT_LE(held, 13);
    EXPECT_EQ(stick->Horizontal(), 0.0f);  // released once the command answered
    // The answer gives the driver's total frame count, not just the frames of this command.
    EXPECT_EQ(answers[0]["frames"].get<int>(), driver.FramesRun());

    // Switched off (as during an elevator ride), the tree says so and the stick takes no hold.
    stick->SetEnabled(false);
    // Drops the earlier answer, so the stream holds the tree alone and can be parsed as one
    // document.
    out.str("");
    driver.Execute("tree");
    // A std::function, because the lambda calls itself by name. It goes depth first, building the
    // path from the names, and returns a pointer into the JSON it was given, or null when no path
    // matches.
    std::function<const nlohmann::json*(const nlohmann::json&, const std::string&)> find =
        [&](const nlohmann::json& nodes, const std::string& path) -> const nlohmann::json* {
        for (const auto& n : nodes) {
            std::string p = path.empty() ? n["name"].get<std::string>() : path + "/" + n["name"].get<std::string>();
            if (p == "Game/BattleCanvas/Controls/Joystick") return &n;
            if (const nlohmann::json* f = find(n["children"], p)) return f;
        }
        return nullptr;
    };
    // Kept in a variable because node points into it.
    nlohmann::json tree = nlohmann::json::parse(out.str());
    const nlohmann::json* node = find(tree, "");
    ASSERT_TRUE(node);
    ASSERT_TRUE(node->contains("disabled"));
    // The list names the type of the disabled component, and nothing else on that object is
    // switched off.
    EXPECT_EQ((*node)["disabled"], nlohmann::json::array({"engine::ui::Joystick"}));
    out.str("");
    driver.Execute("joystick 1 0 5");
    EXPECT_TRUE(nlohmann::json::parse(out.str()).contains("error"));
}

// First inspects an unhurt enemy, its health and the character, then hits the enemy until it is
// dead and inspects it again.
TEST_F(AutomationTest, InspectDescribesTheComponentsAndHitDealsDamageOnce) {
    GameHost host(HeadlessOptions());  // a fresh install: the first battle, with its enemies
    ASSERT_TRUE(host.Boot());
    std::ostringstream out;
    AutomationDriver driver(host, out);
    const std::string enemy = "Game/Battle/Level/tutorial-1/Enemies/Normal";
    std::istringstream script("frames 20\ninspect " + enemy + "\ninspect " + enemy + "/Health\ninspect Game/Battle/Character\n");
    ASSERT_EQ(driver.Run(script), 0) << out.str();
    auto answers = Answers(out.str());
    ASSERT_EQ(answers.size(), 4u);
    // Returns a copy of the first component of that type, or a null value when there is none,
    // which the is_object checks then catch.
    auto find = [](const nlohmann::json& answer, const std::string& type) {
        for (auto& c : answer["components"])
            if (c["type"] == type) return c;
        return nlohmann::json();
    };
    nlohmann::json controller = find(answers[1], "EnemyShooter");
    ASSERT_TRUE(controller.is_object()) << answers[1].dump();
    // Both states are accepted, since either may be the current one after 20 frames.
    EXPECT_TRUE(controller["state"] == "Idle" || controller["state"] == "Patrol") << controller.dump();
    ASSERT_EQ(controller["position"].size(), 3u);
    EXPECT_TRUE(find(answers[1], "Ragdoll").is_object());  // a component that tells nothing is still listed
    nlohmann::json health = find(answers[2], "EnemyHealth");
    ASSERT_TRUE(health.is_object()) << answers[2].dump();
    // Read from the game rather than written here, so the damage below fits whatever health the
    // enemy has.
    const int max = health["max"].get<int>();
    EXPECT_GT(max, 0);
    EXPECT_EQ(health["current"], max);
    EXPECT_EQ(find(answers[3], "PlayerController")["dead"], false);

    // The enemy's root has no damage target of its own: the one below it takes the hit.
    out.str("");
    // The first hit takes all but one point, so the inspection after it shows 1. The next hit of 5
    // kills, and the last one strikes an enemy that is already dead; the health must stop at 0
    // instead of going negative.
    std::istringstream hits("hit " + enemy + " " + std::to_string(max - 1) + "\ninspect " + enemy + "/Health\nhit " + enemy +
                            " 5\nhit " + enemy + " 5\ninspect " + enemy + "/Health\ninspect " + enemy + "\n");
    // Zero failures means that the hit on the dead enemy is answered as a normal command as well.
    ASSERT_EQ(driver.Run(hits), 0) << out.str();
    answers = Answers(out.str());
    // In order: hit, health, hit, hit, health, enemy. The indexes below follow from this.
    ASSERT_EQ(answers.size(), 6u);
    EXPECT_EQ(answers[0]["target"], "EnemyHealth");
    EXPECT_EQ(find(answers[1], "EnemyHealth")["current"], 1);
    health = find(answers[4], "EnemyHealth");
    EXPECT_EQ(health["current"], 0);
    EXPECT_EQ(health["dead"], true);
    EXPECT_EQ(find(answers[5], "EnemyShooter")["state"], "Chase");  // hurt, it went for the character
}

// Siblings may share a name, so a path part can end in # and a number counted from 0.
TEST_F(AutomationTest, AnIndexInThePathTellsSameNamedSiblingsApart) {
    GameHost host(HeadlessOptions());  // the first battle: two enemies of one kind side by side
    ASSERT_TRUE(host.Boot());
    std::ostringstream out;
    AutomationDriver driver(host, out);
    const std::string enemy = "Game/Battle/Level/tutorial-1/Enemies/Normal";
    std::istringstream script("frames 20\nwhere " + enemy + "\nwhere " + enemy + "#0\nwhere " + enemy + "#1\ninspect " +
                              enemy + "#1/Health\nwhere Game#0/Battle/Level/tutorial-1/Enemies/Normal#1\n");
    ASSERT_EQ(driver.Run(script), 0) << out.str();
    auto answers = Answers(out.str());
    ASSERT_EQ(answers.size(), 6u);
    EXPECT_EQ(answers[1]["where"], answers[2]["where"]);  // #0 is the one the plain path finds
    // The two enemies stand in different places, so different positions prove that different
    // objects were found.
    EXPECT_NE(answers[1]["where"], answers[3]["where"]);
    // An index works on the root and in the middle of a path too: with #0 on Game the result is
    // the same.
    EXPECT_EQ(answers[5]["where"], answers[3]["where"]);
    // The fifth answer inspects a child below an indexed part, so the path must go on correctly
    // after the index.
    bool health = false;
    for (auto& c : answers[4]["components"]) health = health || c["type"] == "EnemyHealth";
    EXPECT_TRUE(health) << answers[4].dump();

    // Past the last sibling, or an index that is not a whole number from 0: an error, nothing found.
    for (const std::string bad : {"#2", "#-1", "#", "#1x"}) {
        out.str("");
        std::istringstream line("where " + enemy + bad + "\n");
        // Run returns the number of failed commands, so the single bad line gives 1.
        EXPECT_EQ(driver.Run(line), 1) << bad;
        EXPECT_TRUE(Answers(out.str()).at(0).contains("error")) << bad << ": " << out.str();
    }
}

// Sets a start time by option, then follows the device clock through frames and through clock
// commands, forwards and backwards.
TEST_F(AutomationTest, TheClockStartsWhereAskedMovesWithTheFramesAndByCommand) {
    AppOptions o = HeadlessOptions();
    std::string error;
    // Parsing into options that are already filled in keeps the headless settings and adds the
    // clock.
    ASSERT_TRUE(Parse({"--clock", "2026-01-05T12:00:00"}, o, error)) << error;
    // A date without a time, a day that February does not have, and a word: all three get the same
    // hint about the format.
    for (const char* bad : {"2026-01-05", "2026-02-30T12:00:00", "noon"}) {
        AppOptions x;
        std::string e;
        EXPECT_FALSE(Parse({"--clock", bad}, x, e)) << bad;
        EXPECT_NE(e.find("YYYY-MM-DDTHH:MM:SS"), std::string::npos) << e;
    }
    GameHost host(o);
    ASSERT_TRUE(host.Boot());
    // Boot itself must not move the clock; only frames and commands do.
    EXPECT_EQ(engine::DeviceClock::Now(), engine::DateTime(2026, 1, 5, 12, 0, 0));
    std::ostringstream out;
    AutomationDriver driver(host, out);
    // 600 frames of 1/60 s are exactly ten seconds: no drift from millisecond steps.
    std::istringstream script("frames 600\nclock 3600\nclock -7200.5\nclock x\n");
    // The one failure is "clock x", which is not a number.
    EXPECT_EQ(driver.Run(script), 1);
    auto answers = Answers(out.str());
    ASSERT_EQ(answers.size(), 4u);
    // 12:00:00 plus the 10 seconds of frames plus 3600 seconds is 13:00:10.
    EXPECT_EQ(answers[1]["clock"], "2026-01-05T13:00:10");
    // 7200.5 seconds back from 13:00:10 is 11:00:09.5; the answer shows whole seconds and drops
    // the half.
    EXPECT_EQ(answers[2]["clock"], "2026-01-05T11:00:09");
    EXPECT_TRUE(answers[3].contains("error"));
    // The clock itself keeps the half second that the printed answer leaves out.
    EXPECT_EQ(engine::DeviceClock::Now(), engine::DateTime(2026, 1, 5, 11, 0, 9, 500));
}
