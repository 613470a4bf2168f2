/*
 * Runs a battle as a chain of lives. BattleMode is the one start, reached from the mode switch,
 * the next sub-area and a revive; it replaces the player, builds the level and clears _ended. A
 * kill, a timeout or a victory then passes through TakeEnding, which lets the first one through to
 * show its panel and send the finish report. ExtendTimer clears _ended too, but goes on with the
 * same player. Injection must come before Init, which hands the injected inventory and UI factory
 * on.
 */
#include "BattleController.h"

#include <fmt/format.h>

#include "Battle/BattleGunPanel.h"
#include "Battle/BattleLevelManager.h"
#include "Battle/BattleLevelUI.h"
#include "Battle/CollectibleInventory.h"
#include "Battle/Player/IPlayerControls.h"
#include "Battle/Player/PlayerController.h"
#include "Battle/Player/PlayerHealth.h"
#include "CorvaltAnalytics/AnalyticsManager.h"
#include "GlobalEventManager.h"
#include "Range/AimCircle.h"
#include "Rewards/RewardBase.h"
#include "Rewards/RewardedAdViewer.h"
#include "Training/Training.h"
#include "UI/UIFactory.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

void BattleController::InjectDependencies(engine::Injector& injector) { injector.Call(this, &BattleController::Construct); }

PlayerController* BattleController::CurrentPlayer() const { return _playerController.Get(); }

void BattleController::Init(Training* training, CanvasSwitcher* canvasSwitcher) {
    _training = training;
    _canvasSwitcher = canvasSwitcher;
    if (BattleGunPanel* panel = _battleGunPanel.Get()) panel->Init(_inventory);
    BattleLevelManager* levels = _levelManager.Get();
    if (levels) levels->Init(_uiFactory, _training);
    else engine::Log::Error("BattleController.Init: _levelManager is not set.");
    // Init may run again: the references above are renewed, but the listeners are added a single
    // time.
    if (!_subscribed) {
        if (levels) levels->onNextSubArea.AddListener(this, &BattleController::OnNextSubArea);
        GlobalEventManager::OnPlayerKilled.AddListener(this, &BattleController::OnPlayerKilled);
        GlobalEventManager::OnAreaTimerTimedOut.AddListener(this, &BattleController::OnAreaTimerTimedOut);
        GlobalEventManager::OnVictory.AddListener(this, &BattleController::OnVictory);
        GlobalEventManager::OnBattleInteractMedkit.AddListener(this, &BattleController::OnBattleInteractMedkit);
        _subscribed = true;
    }
    // The ad reports describe the level being played.
    if (RewardedAdViewer* ads = RewardedAdViewer::Instance.Get()) {
        // The lambda captures a copy of the handle, not this controller, so it does not depend on
        // the controller's lifetime. Without a level manager it answers with a default LevelInfo.
        engine::Handle<BattleLevelManager> manager = _levelManager;
        ads->_levelManager = [manager]() {
            BattleLevelManager* m = manager.Get();
            if (!m) return RewardedAdViewer::LevelInfo{};
            return RewardedAdViewer::LevelInfo{BattleLevelUI::AreaName(m->CurrentWorld(), m->CurrentAreaIndex()),
                                               m->TryGetTypeArea()};
        };
    }
}

// Mirrors the subscriptions in Init. A listener added there needs its removal here, or the event
// would still refer to a destroyed controller.
void BattleController::OnDestroy() {
    if (!_subscribed) return;
    if (BattleLevelManager* levels = _levelManager.Get()) levels->onNextSubArea.RemoveListener(this, &BattleController::OnNextSubArea);
    GlobalEventManager::OnPlayerKilled.RemoveListener(this, &BattleController::OnPlayerKilled);
    GlobalEventManager::OnAreaTimerTimedOut.RemoveListener(this, &BattleController::OnAreaTimerTimedOut);
    GlobalEventManager::OnVictory.RemoveListener(this, &BattleController::OnVictory);
    GlobalEventManager::OnBattleInteractMedkit.RemoveListener(this, &BattleController::OnBattleInteractMedkit);
}

// Any mode other than Battle or Lobby is logged by number and then throws, so a new GameMode value
// needs its own case here.
void BattleController::ChangeGameMode(GameMode mode) {
    switch (mode) {
        case GameMode::Battle: BattleMode(true); break;
        case GameMode::Lobby: LobbyMode(); break;
        default:
            engine::Log::Error("BattleController.ChangeGameMode.mode {0} - ArgumentOutOfRangeException", int(mode));
            throw engine::ArgumentOutOfRange("mode");
    }
}

// _ended is left as it is; the next BattleMode clears it.
void BattleController::LobbyMode() {
    if (BattleLevelManager* levels = _levelManager.Get()) levels->DefaultValues();
    if (BattleGunPanel* panel = _battleGunPanel.Get()) panel->ClearEquip();
    if (_iPlayerControls) _iPlayerControls->Disable();
    if (RewardBase* revive = _reviveReward.Get()) revive->DefaultValues();
    if (RewardBase* extend = _extendTimerReward.Get()) extend->DefaultValues();
    DestroyPlayerController();
    if (engine::GameObject* battle = _battleRoot.Get()) battle->SetActive(false);
}

// savedHealth goes straight to BuildNewLevel: true on entering battle or a new sub-area, false for
// a revive. The order matters: the player must be created before the level and the gun panel
// receive it, and the start report comes last because it reads the world and area from the level
// manager after the build.
void BattleController::BattleMode(bool savedHealth) {
    if (engine::GameObject* battle = _battleRoot.Get()) battle->SetActive(true);
    _ended = false;
    CreatePlayerController();
    PlayerController* player = _playerController.Get();
    if (BattleLevelManager* levels = _levelManager.Get()) levels->BuildNewLevel(player, savedHealth);
    if (BattleGunPanel* panel = _battleGunPanel.Get()) panel->LoadEquip(player);
    // The training is marked complete as soon as its popup is requested, not when the player
    // closes it, so a restart during the popup's delay does not request another.
    if (_training && !_training->IsTrainingComplete(TrainingType::ReleaseToShotTraining)) {
        if (_uiFactory) _uiFactory->CreatePopupWithDelay(PopupsName::ReleaseToShotTraining, 2.0f, {}, true, false);
        _training->CompleteTraining(TrainingType::ReleaseToShotTraining);
    }
    CustomEventLevelStart();
}

// The old character goes first, so this controller keeps one at most. On failure the handle stays
// empty and CurrentPlayer returns null; an object that came without a PlayerController is
// destroyed instead of being left in the scene.
void BattleController::CreatePlayerController() {
    DestroyPlayerController();
    engine::GameObject* object = GetScene().Instantiate(playerPrefab, nullptr);
    PlayerController* player = object ? object->GetComponent<PlayerController>() : nullptr;
    if (!player) {
        engine::Log::Error("BattleController.CreatePlayerController: \"{0}\" makes no PlayerController.", playerPrefab);
        if (object) GetScene().Destroy(object);
        return;
    }
    _playerController = player;
    BattleLevelManager* levels = _levelManager.Get();
    player->Init(_battleGunPanel.Get(), _inventory, _iPlayerControls, _aimCircle.Get(),
                 levels ? &levels->transform() : nullptr);
}

// The handle is reset explicitly, so CurrentPlayer returns null from here on, whenever the scene
// actually removes the object.
void BattleController::DestroyPlayerController() {
    if (PlayerController* player = _playerController.Get()) GetScene().Destroy(&player->gameObject());
    _playerController.Reset();
}

void BattleController::OnNextSubArea() { BattleMode(true); }

void BattleController::Revive() { BattleMode(false); }

// Continues the same life: clearing _ended lets the next kill, timeout or victory count again. No
// start report is sent and _startTime stays, so with a start at 100, a timeout at 160 and a kill
// at 185, the two finish reports carry 60.0 and 85.0.
void BattleController::ExtendTimer(float extendTime) {
    _ended = false;
    if (PlayerController* player = _playerController.Get()) player->AreaTimerExtend();
    if (BattleLevelManager* levels = _levelManager.Get()) levels->AreaTimerExtend(extendTime);
}

void BattleController::RestoreHealth() {
    PlayerController* player = _playerController.Get();
    // health is null whenever player is, so the test below may dereference player once health has
    // passed.
    PlayerHealth* health = player ? player->Health() : nullptr;
    // Healing a ragdoll after the payment would help no one.
    if (!health || player->IsPlayerDead()) {
        engine::Log::Warning("BattleController.RestoreHealth: there is no living player character; nothing is healed.");
        return;
    }
    health->HealMax();
}

// Not an ending: it bypasses TakeEnding and leaves _ended alone. The result of Show is ignored, as
// no other panel stands in for this offer.
void BattleController::OnBattleInteractMedkit() {
    if (RewardBase* medkit = _medkitInBattleReward.Get()) medkit->Show(_uiFactory, this, _canvasSwitcher);
}

// The first ending of a life wins. If the player dies and the area timer then runs out, the kill
// sets _ended and the timeout gets false, so it brings no second panel or finish report. The
// argument only names the caller in the log.
bool BattleController::TakeEnding(const char* what) {
    if (_ended) {
        engine::Log::Warning("BattleController.{0}: this life has already ended; the event is ignored.", what);
        return false;
    }
    _ended = true;
    return true;
}

// The game-over popup is the fallback for a missing revive offer or one whose Show returns false.
// The loss is reported in either case, so a life revived later has already sent its finish, and
// the revive sends a new start.
void BattleController::OnPlayerKilled() {
    if (!TakeEnding("OnPlayerKilled")) return;
    if (CollectibleInventory* store = CollectibleInventory::Instance.Get()) store->CalculateRewards();
    RewardBase* revive = _reviveReward.Get();
    if (!(revive && revive->Show(_uiFactory, this, _canvasSwitcher)) && _uiFactory)
        _uiFactory->CreatePopupWithDelay(PopupsName::GameOver, 2.0f, {}, true, true);
    CustomEventLevelFinish("lose_player_killed");
}

// Follows the same course as a kill, with the extension offer and a popup delay of 1 instead of 2.
// The player object is not destroyed here, which lets ExtendTimer continue with it.
void BattleController::OnAreaTimerTimedOut() {
    if (!TakeEnding("OnAreaTimerTimedOut")) return;
    if (CollectibleInventory* store = CollectibleInventory::Instance.Get()) store->CalculateRewards();
    RewardBase* extend = _extendTimerReward.Get();
    if (!(extend && extend->Show(_uiFactory, this, _canvasSwitcher)) && _uiFactory)
        _uiFactory->CreatePopupWithDelay(PopupsName::GameOver, 1.0f, {}, true, true);
    CustomEventLevelFinish("lose_timer_out");
}

void BattleController::OnVictory() {
    if (!TakeEnding("OnVictory")) return;
    if (_uiFactory) _uiFactory->CreatePopup(PopupsName::Victory, {}, true, true);
    CustomEventLevelFinish("win");
}

// Stores the clock and the level name for the finish report, so it has to run at every start.
// Without a level manager the name is empty and the type is "normal".
void BattleController::CustomEventLevelStart() {
    _startTime = engine::Time::UnscaledTime();
    BattleLevelManager* levels = _levelManager.Get();
    _levelName = levels ? BattleLevelUI::AreaName(levels->CurrentWorld(), levels->CurrentAreaIndex()) : "";
    CorvaltAnalytics::AnalyticsManager::CustomEvent(
        "level_start", {{"level_name", _levelName}, {"level_type", levels ? levels->TryGetTypeArea() : "normal"}}, true);
}

// The time is sent as text with one decimal: 83.46 becomes "83.5", and a clock behind the stored
// start gives "0.0".
void BattleController::CustomEventLevelFinish(const std::string& result) {
    BattleLevelManager* levels = _levelManager.Get();
    double seconds = engine::Time::UnscaledTime() - _startTime;
    if (seconds < 0.0) seconds = 0.0;
    // The win has already advanced the indices: the name is the one the area's start carried.
    CorvaltAnalytics::AnalyticsManager::CustomEvent("level_finish",
                                                    {{"level_name", _levelName},
                                                     {"level_type", levels ? levels->TryGetTypeArea() : "normal"},
                                                     {"result", result},
                                                     {"time", fmt::format("{:.1f}", seconds)}},
                                                    true);
}
