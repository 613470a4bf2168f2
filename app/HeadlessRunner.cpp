#include <iostream>

#include "AutomationDriver.h"
#include "GameHost.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

int RunHeadless(GameHost& host) {
    const AppOptions& o = host.Options();
    int code = 0;
    // No browser starts in a headless run: the address only goes to the log (OpenURL logs it).
    engine::Application::SetUrlLauncher([](const std::string&) { return true; });
    if (!o.automationScript.empty()) {
        AutomationDriver driver(host, std::cout);
        code = driver.RunScript(o.automationScript);
        if (code == 2) return code;
    } else {
        // Without a script: run the asked number of frames (a minute of play if none was asked).
        int frames = o.frames >= 0 ? o.frames : 3600;
        for (int i = 0; i < frames && !host.QuitRequested(); ++i) host.StepFrame(o.fixedDelta);
    }
    host.OnQuit();
    return code;
}
