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
template <class T>
bool Present(T* ref, const char* name) {
    if (!ref) engine::Log::Error("GameManager: the reference {0} is not set.", name);
    return ref != nullptr;
}
}  // namespace

void GameManager::Init() {
    if (Present(_training, "_training")) _training->Init();
    if (Present(_canvasSwitcher, "_canvasSwitcher")) _canvasSwitcher->Init();
    if (Present(_globalTimer, "_globalTimer")) _globalTimer->Init();
    if (Present(_adViewer, "_adViewer")) _adViewer->Init(_training);
    if (Present(_rateUs, "_rateUs")) _rateUs->Init();
    if (Present(_cameraController, "_cameraController")) _cameraController->Init();
    if (Present(_lobbyController, "_lobbyController")) _lobbyController->Init(_training, _adViewer, _rateUs);
    if (Present(_battleController, "_battleController")) _battleController->Init(_training, _canvasSwitcher);
    if (Present(_questManager, "_questManager")) _questManager->Init();
    if (Present(_keyGenerator, "_keyGenerator")) _keyGenerator->Init();
    if (Present(_shop, "_shop")) _shop->Init(_canvasSwitcher);
    if (Present(_audioManager, "_audioManager")) _audioManager->Init();
    if (Present(_settings, "_settings")) _settings->Init(_audioManager ? _audioManager->AudioMixer() : nullptr, _rateUs);
    if (Present(_rewardedAdViewer, "_rewardedAdViewer")) _rewardedAdViewer->Init();
    AddListeners();
}

void GameManager::LoadData() {
    bool battleDone = _training && _training->IsTrainingComplete(TrainingType::BattleTraining);
    SwitchMode(battleDone ? ::GameMode::Lobby : ::GameMode::Battle, false);
    if (_bannerAdViewer) _bannerAdViewer->ShowBanner(true);
}

void GameManager::SwitchMode(::GameMode mode, bool saving) {
    switch (mode) {
        case ::GameMode::Battle: BattleMode(); break;
        case ::GameMode::Lobby: LobbyMode(); break;
        default:
            engine::Log::Error("GameManager.SwitchMode.mode {0} - ArgumentOutOfRangeException", int(mode));
            throw engine::ArgumentOutOfRange("mode");
    }
    if (saving) GlobalEventManager::SaveFromCacheToFile();
}

void GameManager::LobbyMode() { ModeSteps(::GameMode::Lobby); }
void GameManager::BattleMode() { ModeSteps(::GameMode::Battle); }

void GameManager::ModeSteps(::GameMode mode) {
    GameMode = mode;
    if (_cameraController) _cameraController->ChangeGameMode(mode);
    if (_canvasSwitcher) _canvasSwitcher->SwitchTo(mode);
    if (_lobbyController) _lobbyController->ChangeGameMode(mode);
    if (_battleController) _battleController->ChangeGameMode(mode);
    if (_audioManager) _audioManager->PlayMusic(mode);
}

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

void GameManager::AddListeners() {
    if (_listening) return;
    _listening = true;
    if (_lobbyController) _lobbyController->battleButton.AddListener(this, &GameManager::BattleModeClicked);
    GlobalEventManager::OnBattleLoseButtonClicked.AddListener(this, &GameManager::LoseButtonClicked);
    GlobalEventManager::OnBattleVictoryButtonClicked.AddListener(this, &GameManager::VictoryButtonClicked);
}

void GameManager::RemoveListeners() {
    if (!_listening) return;
    _listening = false;
    if (_lobbyController && !_lobbyController->IsDestroyed())
        _lobbyController->battleButton.RemoveListener(this, &GameManager::BattleModeClicked);
    GlobalEventManager::OnBattleLoseButtonClicked.RemoveListener(this, &GameManager::LoseButtonClicked);
    GlobalEventManager::OnBattleVictoryButtonClicked.RemoveListener(this, &GameManager::VictoryButtonClicked);
}

void GameManager::OnDestroy() { RemoveListeners(); }
