#include "GameHost.h"

#include "GameScene.h"
#include "SaveManager.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/platform/Application.h"
#include "engine/services/LocalAdMediationService.h"

#include <cmath>
#include <random>

#ifndef GAME_DEFAULT_DATA_DIR
#define GAME_DEFAULT_DATA_DIR "data"
#endif

std::chrono::steady_clock::time_point& ProcessStart() {
    static std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}

GameHost::GameHost(AppOptions options) : _options(std::move(options)) {}

GameHost::~GameHost() {
    OnQuit();
    _scene.reset();
}

bool GameHost::Boot() {
    engine::Random::InitState(_options.seed ? *_options.seed : std::random_device{}());
    engine::Time::Reset();
    if (_options.clock) engine::DeviceClock::SetOverride(engine::DateTime::Parse(*_options.clock + ".000"));
    // A player in a window decides each test ad on its screen (and sees the test banner); a
    // script decides them (its "ad" command) and must repeat exactly, so navigation refreshes then
    // bake at once, not in the background. A window driven by a script (the bot's replay of a run
    // that stopped) thus plays the same frames as the headless run it repeats.
    const bool scripted = _options.headless || !_options.automationScript.empty();
    engine::LocalAdMediationService::SetUseTestScreenByDefault(!_options.headless);
    engine::LocalAdMediationService::SetScriptedByDefault(scripted);
    engine::NavMeshSurface::SetSynchronousUpdates(scripted);
    _scene = std::make_unique<engine::Scene>();
    _scene->MakeCurrent();
    GameSceneConfig config;
    config.dataDir = _options.dataDir.empty() ? std::filesystem::path(GAME_DEFAULT_DATA_DIR) : std::filesystem::path(_options.dataDir);
    config.saveDir = _options.saveDir;
    if (!std::filesystem::is_directory(config.dataDir)) {
        engine::Log::Error("The data folder {0} does not exist; pass --data-dir.", config.dataDir.string());
        return false;
    }
    BuildGameScene(*_scene, config);
    return true;
}

void GameHost::StepFrame(float deltaTime) {
    // A clock set with --clock runs with the game's frames, in whole milliseconds with the rest
    // carried over: the clock keeps milliseconds, and rounding each 1/60 s would run it 2 % fast.
    if (_options.clock) {
        _clockCarryMs += double(deltaTime) * 1000.0;
        const double whole = std::floor(_clockCarryMs);
        _clockCarryMs -= whole;
        engine::DeviceClock::Advance(whole / 1000.0);
    }
    _scene->Step(deltaTime);
}

void GameHost::OnFocus(bool focused) { _scene->BroadcastApplicationFocus(focused); }

void GameHost::OnQuit() {
    if (_quitHandled || !_scene) return;
    _quitHandled = true;
    // Closing the game on a desktop is not a loss of focus: flush here so nothing is lost.
    _saveFailed = !FlushSaveOnQuit();
}

std::string GameHost::SaveFolder() const {
    auto* save = SaveManager::instance.Get();
    return save ? save->File().Path().parent_path().string() : _options.saveDir;
}

bool GameHost::QuitRequested() const { return engine::Application::IsQuitRequested(); }
