#pragma once
// Conducts one battle from entering battle mode to the return to the lobby: a fresh player
// character for every sub-area and every revive, the sub-area build, the battle's end events
// (offers, end panels) and the "level_start" and "level_finish" reports.
#include <string>

#include "GameMode.h"
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Object.h"

class AimCircle;
class BattleGunPanel;
class BattleLevelManager;
class CanvasSwitcher;
class Inventory;
class IPlayerControls;
class PlayerController;
class RewardBase;
class Training;
class UIFactory;

class BattleController : public engine::Component {
public:
    // Set by the scene.
    engine::Handle<BattleLevelManager> _levelManager;
    engine::Handle<BattleGunPanel> _battleGunPanel;
    std::string playerPrefab = "Player/Character";
    engine::Handle<AimCircle> _aimCircle;
    engine::Handle<RewardBase> _reviveReward;
    engine::Handle<RewardBase> _extendTimerReward;
    engine::Handle<RewardBase> _medkitInBattleReward;
    // Everything of the battle in the scene: active only in battle mode.
    engine::Handle<engine::GameObject> _battleRoot;

    void Construct(Inventory* inventory, IPlayerControls* controls, UIFactory* uiFactory) {
        _inventory = inventory;
        _iPlayerControls = controls;
        _uiFactory = uiFactory;
    }
    void InjectDependencies(engine::Injector& injector) override;
    void Init(Training* training, CanvasSwitcher* canvasSwitcher);
    void ChangeGameMode(GameMode mode);
    void Revive();
    void ExtendTimer(float extendTime);
    void RestoreHealth();
    void OnDestroy() override;

    PlayerController* CurrentPlayer() const;

private:
    void OnNextSubArea();
    void OnPlayerKilled();
    void OnAreaTimerTimedOut();
    void OnVictory();
    void OnBattleInteractMedkit();
    void LobbyMode();
    void BattleMode(bool savedHealth);
    void CreatePlayerController();
    void DestroyPlayerController();
    void CustomEventLevelStart();
    void CustomEventLevelFinish(const std::string& result);
    // After one loss of this life is handled, later ones are ignored until the next start.
    bool TakeEnding(const char* what);

    // Unscaled game time of the last start: the reported play time repeats with a seed headless.
    double _startTime = 0.0;
    engine::Handle<PlayerController> _playerController;
    Inventory* _inventory = nullptr;
    IPlayerControls* _iPlayerControls = nullptr;
    UIFactory* _uiFactory = nullptr;
    Training* _training = nullptr;
    CanvasSwitcher* _canvasSwitcher = nullptr;
    std::string _levelName;  // of the last "level_start"
    bool _ended = false;
    bool _subscribed = false;
};
