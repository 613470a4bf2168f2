#pragma once
#include <cstdint>
#include <optional>
#include <string>

struct AppOptions {
    bool headless = false;
    int frames = -1;  // -1: run until closed (windowed) or until the automation script ends (headless)
    std::optional<uint64_t> seed;
    std::string saveDir;
    std::string dataDir;
    std::string screenshotPath;
    std::string automationScript;
    // --clock: the device clock starts here and runs with the frames ("YYYY-MM-DDTHH:MM:SS").
    std::optional<std::string> clock;  // a file, or "-" for standard input
    float fixedDelta = 1.0f / 60.0f;
    bool help = false;
};

// Parses the command line; on a bad argument returns false with a message in error.
bool ParseAppOptions(int argc, char** argv, AppOptions& options, std::string& error);
const char* AppUsage();
