#include "GameHost.h"
#include "engine/core/Log.h"

// Until the window backend is in, the windowed run falls back to a headless one.
int RunWindowed(GameHost& host) {
    engine::Log::Warning("No window backend is built in; running headless.");
    return RunHeadless(host);
}
