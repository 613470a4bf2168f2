#pragma once
// Application-wide services that need no window: frame-rate and screen-sleep settings (the window
// backend reads them), platform facts, version and identifier, the quit request and opening web
// pages in the user's browser.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Application {
public:
    // The backend's own pacing.
    static constexpr int kDefaultFrameRate = -1;
    static constexpr int kMaxFrameRate = 1000;
    // Screen sleep time-out values besides a positive number of seconds.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSleepSetting = -2;

    static int TargetFrameRate();
    // kDefaultFrameRate or 1..kMaxFrameRate; anything else is logged and ignored.
    static void SetTargetFrameRate(int framesPerSecond);

    static int SleepTimeout();
    // kNeverSleep, kSystemSleepSetting or a positive number of seconds; anything else is logged
    // and ignored.
    static void SetSleepTimeout(int seconds);

    // False on desktop builds; tests set it to exercise the mobile paths.
    static bool IsMobilePlatform();
    static void SetMobilePlatformOverride(std::optional<bool> isMobile);

    // For example "Linux 6.1.0-18-amd64 x86_64".
    static std::string OperatingSystem();

    static const std::string& Version();
    static void SetVersion(std::string version);
    static const std::string& Identifier();
    static void SetIdentifier(std::string identifier);

    // The main loop ends the frame it sees this in.
    static void Quit();
    static bool IsQuitRequested();

    // Only absolute http:// and https:// addresses with a host, in printable ASCII (no spaces or
    // control characters), at most 4096 characters.
    static bool IsAllowedUrl(std::string_view url);
    // Opens an allowed address with the launcher (xdg-open by default, started without a shell).
    // Returns whether it was launched; refusals and failures are logged.
    static bool OpenURL(std::string_view url);
    using UrlLauncher = std::function<bool(const std::string& url)>;
    // Tests install a recorder here; an empty function restores xdg-open.
    static void SetUrlLauncher(UrlLauncher launcher);

    // Back to the start-up values (tests).
    static void Reset();
};

}  // namespace engine
