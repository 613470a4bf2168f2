/*
 * Runs one sub-area from its set-up to its removal. Init wires the elevator, timer and boss, then
 * starts play directly or by way of an arrival elevator whose finish event leads back to the same
 * direct start. A boss area puts a two-second camera shot before the player and the countdown are
 * released. Complete opens the exit, and SelfDestroy cancels what is pending, unhooks the events
 * and removes the object.
 */
#include "Battle/Area.h"

#include "Battle/AreaTimer.h"
#include "Battle/BossSpawner.h"
#include "Battle/Elevator.h"
#include "Battle/ElevatorStart.h"
#include "Battle/Player/PlayerController.h"
#include "CameraController.h"
#include "GlobalEventManager.h"
#include "UI/BossHealthBar.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Observable.h"
#include "engine/core/Scene.h"

engine::Transform* Area::BossSpawnPoint() const {
    engine::GameObject* p = _bossSpawnPoint.Get();
    return p ? &p->transform() : nullptr;
}

Elevator* Area::GetElevator() const { return _elevator.Get(); }

ElevatorStart* Area::GetElevatorStart() const { return _elevatorStart.Get(); }

// The area keeps handles to what it is given, so later steps check each for null instead of
// assuming it still exists.
void Area::Init(PlayerController* playerController, BossSpawner* bossSpawner, UIFactory* uiFactory,
                AreaTimer* areaTimer, int subAreaIndex) {
    _playerController = playerController;
    _bossSpawner = bossSpawner;
    _areaTimer = areaTimer;
    if (Elevator* elevator = _elevator.Get()) elevator->Init();
    else engine::Log::Error("Area.Init: {0} has no exit elevator.", gameObject().Name());
    if (areaTimer) areaTimer->NewArea();
    // The boss is made before either start, because StartWithOutElevator asks the spawner for its
    // health bar.
    if (_isBoss && bossSpawner) bossSpawner->CreateNewBoss(BossSpawnPoint(), uiFactory);
    // Index 0 is the first sub-area and starts on the spot; from 1 on the player arrives by
    // elevator.
    if (subAreaIndex <= 0) StartWithOutElevator();
    else StartInElevator();
    GlobalEventManager::OnVictory.AddListener(this, &Area::OnVictory);
    // Remembers the subscription so that OnDestroy knows whether it still has to be undone.
    _victoryListening = true;
}

void Area::StartWithOutElevator() {
    if (_isBoss) {
        BossSpawner* spawner = _bossSpawner.Get();
        // The word class is needed because the spawner's method has the same name as the type it
        // returns.
        if (spawner)
            if (class BossHealthBar* bar = spawner->BossHealthBar()) bar->StartAnimation();
        // Leaves the player and countdown to the timer's callback, so neither starts during the
        // camera shot.
        StartBossCameraTimer(_playerController.Get());
        return;
    }
    if (PlayerController* player = _playerController.Get()) player->StartedInstantly();
    if (AreaTimer* timer = _areaTimer.Get()) timer->StartTimer();
}

void Area::StartBossCameraTimer(PlayerController* playerController) {
    if (CameraController* cameras = CameraController::Instance.Get()) cameras->BossSpawnVirtualCamera(true, BossSpawnPoint());
    // The callback holds a handle, not the raw pointer, as the player may be gone two seconds
    // later.
    engine::Handle<PlayerController> player(playerController);
    // The callback also uses this area, so the subscription goes into _disposable, which is
    // cleared before the area goes away.
    engine::Observable::Timer(2.0f)
        .Subscribe([this, player](int64_t) {
            if (CameraController* cameras = CameraController::Instance.Get()) cameras->BossSpawnVirtualCamera(false, nullptr);
            if (PlayerController* p = player.Get()) p->StartedInstantly();
            if (AreaTimer* timer = _areaTimer.Get()) timer->StartTimer();
        })
        .AddTo(_disposable);
}

void Area::StartInElevator() {
    engine::GameObject* object = GetScene().Instantiate(_elevatorStartPrefab, &transform());
    ElevatorStart* start = object ? object->GetComponent<ElevatorStart>() : nullptr;
    // Without a usable elevator the half-made object is removed and the direct start is used, so
    // the player is never left waiting for a finish event.
    if (!start) {
        engine::Log::Error("Area.StartInElevator: \"{0}\" makes no arrival elevator; the character starts at once.",
                           _elevatorStartPrefab);
        if (object) GetScene().Destroy(object);
        StartWithOutElevator();
        return;
    }
    _elevatorStart = start;
    // The player is placed in the elevator before the animation starts; without a player the
    // animation still runs, as its end starts the area.
    if (PlayerController* player = _playerController.Get()) {
        player->StartedInElevator(start->RootForPlayer());
        start->StartAnimation(player);
    } else {
        start->StartAnimation(nullptr);
    }
    start->OnFinishAnimation.AddListener(this, &Area::OnFinishAnimation);
    GroundOffset();
}

// Stops listening first, so the start runs once. In a boss area the camera shot follows the ride.
void Area::OnFinishAnimation() {
    if (ElevatorStart* start = _elevatorStart.Get()) start->OnFinishAnimation.RemoveListener(this, &Area::OnFinishAnimation);
    StartWithOutElevator();
}

// Changes z alone to -3 and is called only when the player arrives by elevator.
void Area::GroundOffset() {
    engine::GameObject* ground = _groundTransform.Get();
    if (!ground) return;
    glm::vec3 p = ground->transform().Position();
    ground->transform().SetPosition({p.x, p.y, -3.0f});
}

void Area::AreaTimerExtend(float extendTime) {
    if (AreaTimer* timer = _areaTimer.Get()) timer->AreaTimerExtend(extendTime);
}

void Area::Complete() {
    if (Elevator* elevator = _elevator.Get()) elevator->Opened();
    if (AreaTimer* timer = _areaTimer.Get()) timer->CompleteArea();
}

void Area::OnVictory() {
    // Every area listens for a victory, but only a boss area moves the spawner on.
    if (!_isBoss) return;
    if (BossSpawner* spawner = _bossSpawner.Get()) spawner->IncrementBoss();
}

void Area::SelfDestroy() {
    if (_selfDestroyed) return;
    // Set before the event below, so a listener that calls back into this method returns at once.
    _selfDestroyed = true;
    _disposable.Clear();  // a pending boss-camera step never runs
    if (ElevatorStart* start = _elevatorStart.Get()) start->OnFinishAnimation.RemoveListener(this, &Area::OnFinishAnimation);
    // Raised while the object still exists; its removal is requested last.
    GlobalEventManager::AreaDestroy();
    GlobalEventManager::OnVictory.RemoveListener(this, &Area::OnVictory);
    _victoryListening = false;
    GetScene().Destroy(&gameObject());
}

// Covers an area destroyed without SelfDestroy. After SelfDestroy the flag is already down and the
// victory listener is not removed twice.
void Area::OnDestroy() {
    _disposable.Clear();
    if (_victoryListening) GlobalEventManager::OnVictory.RemoveListener(this, &Area::OnVictory);
}
