/*
 * Exercises the static Application interface: which addresses it agrees to open, which frame rates
 * and sleep timeouts it accepts, and what its identity and quit flag return to after a reset. That
 * state is shared by the whole process, so the fixture resets it before and after each test. A
 * launcher that only records addresses takes the place of the platform's, which lets a test
 * compare the verdict, the launch and the captured log of the same call.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

#include <vector>

using engine::Application;
using engine::Log;
using engine::LogLevel;

namespace {
class ApplicationTest : public testing::Test {
protected:
    void SetUp() override {
        Application::Reset();
        // The lambda captures the fixture by pointer, so the launcher must not be called once the
        // fixture is gone.
        Application::SetUrlLauncher([this](const std::string& url) {
            _launched.push_back(url);
            return true;
        });
        // Capture starts after the reset, so setup messages stay out of the exact warning count
        // checked later.
        Log::StartCapture();
    }
    void TearDown() override {
        Log::StopCapture();
        Application::Reset();
    }
    std::vector<std::string> _launched;
};
}  // namespace

TEST_F(ApplicationTest, OpensOnlyHttpAndHttpsAddresses) {
    struct Case {
        std::string url;
        bool allowed;
    };
    // One row serves both calls below. The explicit length 22 keeps the zero byte: 20 characters
    // up to the slash, then the zero and the x. Built without a length, the string would end
    // before the zero and be a valid address. The last row has 5020 plain characters, so only its
    // length sets it apart.
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a?b=c#d", true},
        {"https://user@example.org:8080/path", true},
        {"https://[::1]:443/", true},
        {"https://example.org/store?id=com.studio.dungeonshooter", true},
        {"https://example.org/%20encoded", true},
        {"", false},
        {"example.org", false},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"market://details?id=x", false},
        {"httpx://example.org", false},
        {"http:/example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"https://?q", false},
        {"https://user@/path", false},
        {"https://:80/", false},
        {"https://[]/", false},
        {" https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\tx", false},
        {"https://example.org/\nx", false},
        {std::string("https://example.org/\0x", 22), false},
        {"https://example.org/\x7f", false},
        {"https://example.org/caf\xc3\xa9", false},
        {"https://example.org/$(reboot)", true},  // harmless: no shell ever sees it
        {"https://example.org/" + std::string(5000, 'a'), false},
    };
    size_t expectedLaunches = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(Application::IsAllowedUrl(c.url), c.allowed) << c.url;
        EXPECT_EQ(Application::OpenURL(c.url), c.allowed) << c.url;
        // The bool adds 0 or 1. The first seven rows bring the count to 7, the refused ones leave
        // it there, and the $(reboot) row makes it 8, so a launch for a refused address shows up
        // at its own row.
        expectedLaunches += c.allowed;
        // This has to be an ASSERT: the next line calls back(), which needs a non-empty vector.
        ASSERT_EQ(_launched.size(), expectedLaunches) << c.url;
        if (c.allowed) EXPECT_EQ(_launched.back(), c.url);
    }
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Application.OpenURL: refused \"ftp://example.org\""));
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "Application.OpenURL: opening https://example.org/privacy"));
    // Control characters are not copied into the log.
    for (const auto& e : Log::Captured()) {
        // The refused row with a newline in its path is the one that puts this to the test.
        EXPECT_EQ(e.message.find('\n'), std::string::npos);
    }
}

TEST_F(ApplicationTest, LauncherFailureIsReported) {
    // Replaces the fixture's recording launcher. The address itself is acceptable, so the false
    // result comes from the launcher.
    Application::SetUrlLauncher([](const std::string&) { return false; });
    EXPECT_FALSE(Application::OpenURL("https://example.org"));
}

TEST_F(ApplicationTest, SettingsKeepValidValuesAndIgnoreOthers) {
    EXPECT_EQ(Application::TargetFrameRate(), Application::kDefaultFrameRate);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    // Each refused value leaves 60 in place and logs one warning, which gives the count of 3
    // below.
    for (int bad : {0, -2, 1001}) Application::SetTargetFrameRate(bad);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 3);
    // The default must be accepted as an argument too, or a caller could not return to it without
    // a full reset.
    Application::SetTargetFrameRate(Application::kDefaultFrameRate);
    EXPECT_EQ(Application::TargetFrameRate(), Application::kDefaultFrameRate);

    EXPECT_EQ(Application::SleepTimeout(), Application::kSystemSleepSetting);
    Application::SetSleepTimeout(Application::kNeverSleep);
    EXPECT_EQ(Application::SleepTimeout(), Application::kNeverSleep);
    // Zero and -3 are refused without disturbing the value set before them.
    Application::SetSleepTimeout(0);
    Application::SetSleepTimeout(-3);
    EXPECT_EQ(Application::SleepTimeout(), Application::kNeverSleep);
    Application::SetSleepTimeout(30);
    EXPECT_EQ(Application::SleepTimeout(), 30);
}

TEST_F(ApplicationTest, PlatformFactsAndIdentityHaveDefaultsAndCanBeSet) {
    EXPECT_FALSE(Application::IsMobilePlatform());
    Application::SetMobilePlatformOverride(true);
    EXPECT_TRUE(Application::IsMobilePlatform());
    // rfind with position 0 can only match at the start, so this is a prefix test. It ties the
    // test to a Linux host.
    EXPECT_EQ(Application::OperatingSystem().rfind("Linux", 0), 0u) << Application::OperatingSystem();

    EXPECT_EQ(Application::Version(), "1.0.0");
    EXPECT_EQ(Application::Identifier(), "com.studio.dungeonshooter");
    Application::SetVersion("1.2.3");
    Application::SetIdentifier("com.example.test");
    EXPECT_EQ(Application::Version(), "1.2.3");
    EXPECT_EQ(Application::Identifier(), "com.example.test");

    EXPECT_FALSE(Application::IsQuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
    // Resets in mid-test to show that the quit flag, the platform override and the version all go
    // back, not just the last one changed.
    Application::Reset();
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_FALSE(Application::IsMobilePlatform());
    EXPECT_EQ(Application::Version(), "1.0.0");
}
