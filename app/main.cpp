/*
 * Reads the options, boots the game, runs it headless or in a window, and turns the outcome into
 * the exit status.
 */
#include <cstdio>

#include "AppOptions.h"
#include "GameHost.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ProcessStart() = std::chrono::steady_clock::now();
    AppOptions options;
    std::string error;
    if (!ParseAppOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "game: %s\n%s", error.c_str(), AppUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(AppUsage(), stdout);
        return 0;
    }
    GameHost host(options);
    if (!host.Boot()) return 1;
    int code = options.headless ? RunHeadless(host) : RunWindowed(host);
    // A runner may return before its own OnQuit, as with a script's code 2; a repeated call does
    // nothing.
    host.OnQuit();
    if (host.SaveFailed()) {
        std::fprintf(stderr, "game: the save could not be written to %s; the previous save there is kept.\n",
                     host.SaveFolder().c_str());
        // A failed save turns 0 into 1; a runner's other code stands.
        return code == 0 ? 1 : code;
    }
    return code;
}
