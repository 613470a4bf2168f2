/*
 * Keeps application-wide settings in one static AppState, which the static methods read and
 * change. The frame-rate and sleep setters keep the old value when given a bad one. OpenURL passes
 * an address through IsAllowedUrl, logs it and hands it to the installed launcher, or to a spawned
 * xdg-open when there is none. The state has no lock of its own, so callers must not change it
 * from several threads at once.
 */
#include "engine/platform/Application.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace engine {
namespace {
constexpr size_t kMaxUrlLength = 4096;

struct AppState {
    int frameRate = Application::kDefaultFrameRate;
    int sleepTimeout = Application::kSystemSleepSetting;
    std::optional<bool> mobileOverride;
    std::string version = "1.0.0";
    std::string identifier = "com.studio.dungeonshooter";
    bool quitRequested = false;
    Application::UrlLauncher launcher;
};
// Built on the first call, so it can be used during the start-up of other static objects.
AppState& State() {
    static AppState s;
    return s;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool LaunchWithXdgOpen(const std::string& url) {
    // argv is passed as is: no shell ever parses the address.
    std::string program = "xdg-open";
    // The null entry ends the argument list, as the spawn call requires.
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Searches PATH for the program and returns the error number itself, so errno is not
    // consulted.
    const int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) {
        Log::Error("Application.OpenURL: could not start xdg-open: {0}.", std::strerror(err));
        return false;
    }
    // Reap the helper when it exits so it does not linger as a zombie.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait before the helper ends; only that case is tried again.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    // True means the helper was started, not that a page was shown.
    return true;
}
}  // namespace

int Application::TargetFrameRate() { return State().frameRate; }

void Application::SetTargetFrameRate(int framesPerSecond) {
    // The default is -1, outside the range, so it needs its own exception; 0 and 1001 are refused.
    if (framesPerSecond != kDefaultFrameRate && (framesPerSecond < 1 || framesPerSecond > kMaxFrameRate)) {
        Log::Warning("Application.SetTargetFrameRate: {0} is not a frame rate; kept {1}.", framesPerSecond,
                     State().frameRate);
        return;
    }
    State().frameRate = framesPerSecond;
}

int Application::SleepTimeout() { return State().sleepTimeout; }

void Application::SetSleepTimeout(int seconds) {
    if (seconds != kNeverSleep && seconds != kSystemSleepSetting && seconds < 1) {
        Log::Warning("Application.SetSleepTimeout: {0} is not a sleep time-out; kept {1}.", seconds,
                     State().sleepTimeout);
        return;
    }
    State().sleepTimeout = seconds;
}

bool Application::IsMobilePlatform() { return State().mobileOverride.value_or(false); }

void Application::SetMobilePlatformOverride(std::optional<bool> isMobile) { State().mobileOverride = isMobile; }

std::string Application::OperatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return fmt::format("{} {} {}", u.sysname, u.release, u.machine);
}

const std::string& Application::Version() { return State().version; }
void Application::SetVersion(std::string version) { State().version = std::move(version); }
const std::string& Application::Identifier() { return State().identifier; }
void Application::SetIdentifier(std::string identifier) { State().identifier = std::move(identifier); }

// Only raises a flag, which stays up until Reset.
void Application::Quit() { State().quitRequested = true; }
bool Application::IsQuitRequested() { return State().quitRequested; }

bool Application::IsAllowedUrl(std::string_view url) {
    if (url.size() > kMaxUrlLength) return false;
    size_t schemeLength;
    if (StartsWithNoCase(url, "https://")) schemeLength = 8;
    else if (StartsWithNoCase(url, "http://")) schemeLength = 7;
    else return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F) return false;
    }
    // The authority runs to the first '/', '?' or '#'; its host (without user info and port)
    // must not be empty.
    const std::string_view rest = url.substr(schemeLength);
    // With no delimiter the search gives npos, and substr then takes all that is left.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        // An IPv6 host such as "[::1]" holds colons itself, so it is cut at the bracket and not at
        // the first ':'. "[]" has its bracket at index 1 and is refused as empty.
        if (close == std::string_view::npos || close == 1) return false;
        host = host.substr(0, close + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    return !host.empty();
}

bool Application::OpenURL(std::string_view url) {
    if (!IsAllowedUrl(url)) {
        // Keep the log line readable whatever the text holds.
        std::string shown;
        for (char c : url.substr(0, 200)) {
            // Unsigned, so bytes from 0x80 up do not compare as negative and turn into '?'.
            const auto u = static_cast<unsigned char>(c);
            shown += u < 0x20 || u == 0x7F ? '?' : c;
        }
        Log::Warning("Application.OpenURL: refused \"{0}\": only http:// and https:// addresses can be opened.", shown);
        return false;
    }
    // A view need not end in a null character, and the launcher takes a string, so a copy is made.
    const std::string address(url);
    Log::Info("Application.OpenURL: opening {0}.", address);
    auto& launcher = State().launcher;
    return launcher ? launcher(address) : LaunchWithXdgOpen(address);
}

void Application::SetUrlLauncher(UrlLauncher launcher) { State().launcher = std::move(launcher); }

// Also drops the installed launcher, the mobile override and a pending quit request.
void Application::Reset() { State() = AppState{}; }

}  // namespace engine
