/*
 * Turns the command line into an options struct in one pass from left to right, then checks
 * combinations and the script file once all arguments are read, so their order does not matter to
 * those checks. Parsing stops at the first problem, and options read before it stay set in the
 * struct. A repeated option overwrites its earlier value.
 */
#include "AppOptions.h"

#include <filesystem>
#include <fstream>
#include "engine/core/DateTime.h"

#include <charconv>
#include <cstring>

namespace {
// Accepts text only when the whole of it is a number that fits T. For "12x" from_chars stops at
// the x, so p is not end and the result is false; empty text, a leading plus and an overflowing
// value fail too.
template <class T>
bool ParseNumber(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end;
}
}  // namespace

const char* AppUsage() {
    return "Usage: game [options]\n"
           "  --headless          run without a window or sound, at a fixed frame delta\n"
           "  --frames N          stop after N frames\n"
           "  --seed N            seed the random source\n"
           "  --save-dir DIR      keep the save file in DIR\n"
           "  --clock DATE        start the device clock at YYYY-MM-DDTHH:MM:SS and run it with the frames\n"
           "  --data-dir DIR      read the game's data from DIR\n"
           "  --screenshot FILE   after the last frame, write a PNG of the window\n"
           "  --automation FILE   run automation commands from FILE (- for standard input)\n"
           "  --help              show this text\n";
}

bool ParseAppOptions(int argc, char** argv, AppOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i onto the value it returns, so the loop's own step goes past it. Whatever follows
        // counts as the value: "--frames --headless" fails as a bad number and does not switch
        // headless on.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            const char* v = value("--frames");
            if (!v) return false;
            // Negative counts are refused, which keeps the default of -1 distinct from a count
            // given on the command line.
            if (!ParseNumber(v, o.frames) || o.frames < 0) {
                error = "--frames needs a whole number of 0 or more, not \"" + std::string(v) + "\"";
                return false;
            }
        } else if (a == "--seed") {
            const char* v = value("--seed");
            if (!v) return false;
            uint64_t s = 0;
            if (!ParseNumber(v, s)) {
                error = "--seed needs a whole number, not \"" + std::string(v) + "\"";
                return false;
            }
            o.seed = s;
        } else if (a == "--save-dir") {
            const char* v = value("--save-dir");
            if (!v) return false;
            o.saveDir = v;
        } else if (a == "--clock") {
            const char* v = value("--clock");
            if (!v) return false;
            // Milliseconds are appended for this check alone; the text is stored as it was typed.
            if (!engine::DateTime::Parse(std::string(v) + ".000")) {
                error = "--clock needs a date and time as YYYY-MM-DDTHH:MM:SS, not \"" + std::string(v) + "\"";
                return false;
            }
            o.clock = v;
        } else if (a == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return false;
            o.dataDir = v;
        } else if (a == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v) return false;
            o.screenshotPath = v;
        } else if (a == "--automation") {
            const char* v = value("--automation");
            if (!v) return false;
            o.automationScript = v;
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    // Refused here rather than found out after the run.
    if (o.headless && !o.screenshotPath.empty()) {
        error = "--screenshot needs the window: a --headless run draws nothing";
        return false;
    }
    if (!o.automationScript.empty() && o.automationScript != "-") {
        std::error_code ec;
        // With an error_code a missing path gives false instead of an exception, and the probe
        // below then refuses it.
        if (std::filesystem::is_directory(o.automationScript, ec)) {
            error = "the automation script \"" + o.automationScript + "\" is a folder";
            return false;
        }
        std::ifstream probe(o.automationScript);
        // Opening is not enough: a device can open and still not be a regular file.
        if (!probe || !std::filesystem::is_regular_file(o.automationScript, ec)) {
            error = "the automation script \"" + o.automationScript + "\" cannot be read";
            return false;
        }
    }
    return true;
}
