#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>

#include "AppOptions.h"
#include "AutomationDriver.h"
#include "GameHost.h"
#include "support/GameFixture.h"

namespace {
bool Parse(std::vector<std::string> args, AppOptions& o, std::string& error) {
    std::vector<char*> argv;
    static std::string name = "game";
    argv.push_back(name.data());
    for (auto& a : args) argv.push_back(a.data());
    return ParseAppOptions(int(argv.size()), argv.data(), o, error);
}
}  // namespace

TEST(AppOptionsTest, ParsesTheOptionsAndRejectsBadOnesWithAReason) {
    AppOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"--headless", "--frames", "12", "--seed", "99", "--save-dir", "/tmp/x", "--screenshot", "a.png"}, o, error));
    EXPECT_TRUE(o.headless);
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
               {{"--fly"}, "unknown option"}};
    for (auto& c : bad) {
        AppOptions x;
        std::string e;
        EXPECT_FALSE(Parse(c.args, x, e)) << c.args[0];
        EXPECT_NE(e.find(c.fragment), std::string::npos) << e;
    }
}

namespace {
class AutomationTest : public GameFixture {};
}  // namespace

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
    for (auto& root : answers[1])
        if (root["name"] == "Game") sawGame = root["activeInHierarchy"].get<bool>();
    EXPECT_TRUE(sawGame);
    EXPECT_TRUE(answers[2]["value"].is_null());  // nothing stored yet on a fresh install
    EXPECT_TRUE(answers[3]["value"].is_null());
    EXPECT_TRUE(answers[4].contains("error"));
}
