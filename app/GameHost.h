#pragma once
// Owns the running game: the scene, the frame step and the orderly shutdown. The windowed and the
// headless runners both drive it.
#include <chrono>
#include <memory>
#include <string>

#include "AppOptions.h"
#include "engine/core/Scene.h"

class GameHost {
public:
    explicit GameHost(AppOptions options);
    ~GameHost();

    // Builds the game's scene. False when the game cannot start (the reason is logged).
    bool Boot();

    engine::Scene& Scene() { return *_scene; }
    const AppOptions& Options() const { return _options; }

    void StepFrame(float deltaTime);
    void OnFocus(bool focused);
    // Flushes the save; safe to call more than once.
    void OnQuit();
    bool QuitRequested() const;
    // Set when the save could not be written at quit: the process then ends with status 1.
    bool SaveFailed() const { return _saveFailed; }
    std::string SaveFolder() const;

private:
    AppOptions _options;
    std::unique_ptr<engine::Scene> _scene;
    bool _quitHandled = false;
    double _clockCarryMs = 0.0;
    bool _saveFailed = false;
};

// When main() began, for the start-up timing.
std::chrono::steady_clock::time_point& ProcessStart();

// Provided by the windowed runner; returns the process exit code.
int RunWindowed(GameHost& host);
// Headless: fixed frame delta, optional automation script.
int RunHeadless(GameHost& host);
