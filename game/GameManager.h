#pragma once
// Initialises the managers in their fixed order, owns the current mode and switches it.
#include <functional>
#include <string_view>

#include "GameMode.h"
#include "engine/core/Component.h"

class CameraController;
class CanvasSwitcher;
class LobbyController;
class BattleController;
class QuestManager;
class OfflineKeyGenerator;
class Shop;
class AudioManager;
class Training;
class GlobalTimerTick;
class Settings;
class RewardedAdViewer;
class AdViewer;
class BannerAdViewer;
class RateUs;

class GameManager : public engine::Component {
public:
    // The current mode of the whole game; Lobby from process start, written only by SwitchMode.
    static inline ::GameMode GameMode = ::GameMode::Lobby;

    CameraController* _cameraController = nullptr;
    CanvasSwitcher* _canvasSwitcher = nullptr;
    LobbyController* _lobbyController = nullptr;
    BattleController* _battleController = nullptr;
    QuestManager* _questManager = nullptr;
    OfflineKeyGenerator* _keyGenerator = nullptr;
    Shop* _shop = nullptr;
    AudioManager* _audioManager = nullptr;
    Training* _training = nullptr;
    GlobalTimerTick* _globalTimer = nullptr;
    Settings* _settings = nullptr;
    RewardedAdViewer* _rewardedAdViewer = nullptr;
    AdViewer* _adViewer = nullptr;
    BannerAdViewer* _bannerAdViewer = nullptr;
    RateUs* _rateUs = nullptr;

    void Init();
    void LoadData();
    void OnDestroy() override;

    // Told the name of each step of Init and of a mode switch just before it runs ("flush" for the
    // save flush); set by tests that check the order.
    static inline std::function<void(std::string_view step)> StepObserver;

    static void ResetForTests() {
        GameMode = ::GameMode::Lobby;
        StepObserver = nullptr;
    }

private:
    friend class GameManagerTestAccess;
    void SwitchMode(::GameMode mode, bool saving);
    void LobbyMode();
    void BattleMode();
    void ModeSteps(::GameMode mode);
    void BattleModeClicked();
    void VictoryButtonClicked();
    void LoseButtonClicked();
    void AddListeners();
    void RemoveListeners();

    bool _listening = false;
    // The lobby controller listened to; it may be destroyed before this manager.
    engine::Handle<LobbyController> _listenedLobby;
};
