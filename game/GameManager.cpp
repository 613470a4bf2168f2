/*
 * Brings the managers up one after another, hooks the mode buttons and drives each switch between
 * lobby and battle. Init passes managers that are already initialised into later ones, so its
 * order matters. LoadData picks the first mode from the training state. Button events enter
 * through three click handlers, which go through SwitchMode with saving on; it runs ModeSteps and
 * then raises the save event. A manager whose pointer is null is skipped, and the others still
 * run.
 */
#include "GameManager.h"

#include "Audio/AudioManager.h"
#include "BattleController.h"
#include "CameraController.h"
#include "GlobalEventManager.h"
#include "GlobalTimerTick.h"
#include "Lobby/OfflineKeyGenerator.h"
#include "Lobby/Shop.h"
#include "LobbyController.h"
#include "Quests/QuestManager.h"
#include "Rewards/AdViewer.h"
#include "Rewards/BannerAdViewer.h"
#include "Rewards/RewardedAdViewer.h"
#include "Settings.h"
#include "Training/Training.h"
#include "UI/CanvasSwitcher.h"
#include "UI/RateUs.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"

namespace {
// Calling an empty std::function throws, so the observer is tested first; with none set, a step
// does nothing more.
void Step(std::string_view name) {
    if (GameManager::StepObserver) GameManager::StepObserver(name);
}
// Returns true only for a set reference, which lets the caller put the manager's Init behind it. A
// null reference logs an error and reports no step, so the observer hears only of managers that
// really get their Init.
template <class T>
bool Present(T* ref, const char* name, std::string_view step) {
    if (!ref) engine::Log::Error("GameManager: the reference {0} is not set.", name);
    else Step(step);
    return ref != nullptr;
}
}  // namespace

void GameManager::Init() {
    if (Present(_training, "_training", "Training.Init")) _training->Init();
    if (Present(_canvasSwitcher, "_canvasSwitcher", "CanvasSwitcher.Init")) _canvasSwitcher->Init();
    if (Present(_globalTimer, "_globalTimer", "GlobalTimerTick.Init")) _globalTimer->Init();
    if (Present(_adViewer, "_adViewer", "AdViewer.Init")) _adViewer->Init(_training);
    if (Present(_rateUs, "_rateUs", "RateUs.Init")) _rateUs->Init();
    if (Present(_cameraController, "_cameraController", "CameraController.Init")) _cameraController->Init();
    if (Present(_lobbyController, "_lobbyController", "LobbyController.Init"))
        _lobbyController->Init(_training, _adViewer, _rateUs);
    if (Present(_battleController, "_battleController", "BattleController.Init"))
        _battleController->Init(_training, _canvasSwitcher);
    if (Present(_questManager, "_questManager", "QuestManager.Init")) _questManager->Init();
    if (Present(_keyGenerator, "_keyGenerator", "OfflineKeyGenerator.Init")) _keyGenerator->Init();
    if (Present(_shop, "_shop", "Shop.Init")) _shop->Init(_canvasSwitcher);
    if (Present(_audioManager, "_audioManager", "AudioManager.Init")) _audioManager->Init();
    // The mixer is asked from the audio manager, so this comes after AudioManager.Init. Without an
    // audio manager Settings is still initialised, with a null mixer.
    if (Present(_settings, "_settings", "Settings.Init"))
        _settings->Init(_audioManager ? _audioManager->AudioMixer() : nullptr, _rateUs);
    if (Present(_rewardedAdViewer, "_rewardedAdViewer", "RewardedAdViewer.Init")) _rewardedAdViewer->Init();
    // Listeners are added last, so no button event can start a mode switch here before the
    // managers above have had their Init.
    Step("AddListeners");
    AddListeners();
}

// Opens in battle until the battle training is complete, and in the lobby after that. A missing
// training manager counts as not complete. Saving is false, so entering the first mode raises no
// save event.
void GameManager::LoadData() {
    bool battleDone = _training && _training->IsTrainingComplete(TrainingType::BattleTraining);
    SwitchMode(battleDone ? ::GameMode::Lobby : ::GameMode::Battle, false);
    if (_bannerAdViewer) _bannerAdViewer->ShowBanner(true);
}

// A value outside the enum, such as 2, logs and throws before GameMode or a manager is touched.
// The save event comes after the mode steps, so changes they make to the save cache can still go
// into that write.
void GameManager::SwitchMode(::GameMode mode, bool saving) {
    switch (mode) {
        case ::GameMode::Battle: BattleMode(); break;
        case ::GameMode::Lobby: LobbyMode(); break;
        default:
            engine::Log::Error("GameManager.SwitchMode.mode {0} - ArgumentOutOfRangeException", int(mode));
            throw engine::ArgumentOutOfRange("mode");
    }
    if (saving) {
        Step("flush");
        GlobalEventManager::SaveFromCacheToFile();
    }
}

void GameManager::LobbyMode() { ModeSteps(::GameMode::Lobby); }
void GameManager::BattleMode() { ModeSteps(::GameMode::Battle); }

// GameMode is set before the managers are told, so code they run already reads the new mode.
// Unlike in Init, a step is reported even when its manager is null. Nothing compares with the
// current mode: switching to the active one repeats all the steps.
void GameManager::ModeSteps(::GameMode mode) {
    Step("GameMode");
    GameMode = mode;
    Step("CameraController.ChangeGameMode");
    if (_cameraController) _cameraController->ChangeGameMode(mode);
    Step("CanvasSwitcher.SwitchTo");
    if (_canvasSwitcher) _canvasSwitcher->SwitchTo(mode);
    Step("LobbyController.ChangeGameMode");
    if (_lobbyController) _lobbyController->ChangeGameMode(mode);
    Step("BattleController.ChangeGameMode");
    if (_battleController) _battleController->ChangeGameMode(mode);
    Step("AudioManager.PlayMusic");
    if (_audioManager) _audioManager->PlayMusic(mode);
}

// The click sound comes after the switch, so the new mode's music and the save event have already
// been requested.
void GameManager::BattleModeClicked() {
    SwitchMode(::GameMode::Battle, true);
    if (_audioManager) _audioManager->PlaySound(Sound::ButtonClick, false);
}

void GameManager::VictoryButtonClicked() {
    SwitchMode(::GameMode::Lobby, true);
    if (_audioManager) _audioManager->PlaySound(Sound::ButtonClick, false);
}

void GameManager::LoseButtonClicked() {
    SwitchMode(::GameMode::Lobby, true);
    if (_audioManager) _audioManager->PlaySound(Sound::ButtonClick, false);
}

// The flag keeps a second call from adding the handlers again. The lobby controller subscribed to
// is remembered in a handle, so removal does not depend on what _lobbyController holds later.
void GameManager::AddListeners() {
    if (_listening) return;
    _listening = true;
    _listenedLobby = _lobbyController;
    if (_lobbyController) _lobbyController->battleButton.AddListener(this, &GameManager::BattleModeClicked);
    GlobalEventManager::OnBattleLoseButtonClicked.AddListener(this, &GameManager::LoseButtonClicked);
    GlobalEventManager::OnBattleVictoryButtonClicked.AddListener(this, &GameManager::VictoryButtonClicked);
}

// Does nothing unless AddListeners ran first. The handle gives null once the lobby controller is
// destroyed, and its button is then left alone. The two global events are static and outlive this
// object, so its entries there are taken out one by one.
void GameManager::RemoveListeners() {
    if (!_listening) return;
    _listening = false;
    if (LobbyController* lobby = _listenedLobby.Get())
        lobby->battleButton.RemoveListener(this, &GameManager::BattleModeClicked);
    _listenedLobby.Reset();
    GlobalEventManager::OnBattleLoseButtonClicked.RemoveListener(this, &GameManager::LoseButtonClicked);
    GlobalEventManager::OnBattleVictoryButtonClicked.RemoveListener(this, &GameManager::VictoryButtonClicked);
}

void GameManager::OnDestroy() { RemoveListeners(); }
