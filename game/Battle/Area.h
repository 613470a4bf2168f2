/*
 * Declares the sub-area component, whose public fields are filled in before Init reads them. The
 * private handles are set during Init and the elevator start, and the last three members track
 * what must be undone when the area goes.
 */
#pragma once
// The root of every sub-area: wires its exit elevator, countdown and boss, and starts the player
// character at once or after the arrival elevator.
#include <string>
#include <vector>

#include "Battle/EnemyPlacement.h"
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class AreaTimer;
class BossSpawner;
class Elevator;
class ElevatorStart;
class PlayerController;
class UIFactory;

class Area : public engine::Component {
public:
    // Set by the template.
    engine::Handle<Elevator> _elevator;
    // Not enforced by the area itself, which only reports it.
    int _maxEnemyCount = 0;
    bool _isBoss = false;
    // May stay empty; BossSpawnPoint then returns null.
    engine::Handle<engine::GameObject> _bossSpawnPoint;
    // Moved by GroundOffset, which does nothing when this is empty.
    engine::Handle<engine::GameObject> _groundTransform;
    // Instantiated only for a sub-area index above 0.
    std::string _elevatorStartPrefab = "Elevator/Arrival";
    std::vector<EnemyPlacement> _placements;

    int MaxEnemyCount() const { return _maxEnemyCount; }
    bool IsBoss() const { return _isBoss; }
    engine::Transform* BossSpawnPoint() const;
    ElevatorStart* GetElevatorStart() const;
    Elevator* GetElevator() const;
    const std::vector<EnemyPlacement>& Placements() const { return _placements; }

    void Init(PlayerController* playerController, BossSpawner* bossSpawner, UIFactory* uiFactory, AreaTimer* areaTimer,
              int subAreaIndex);
    void AreaTimerExtend(float extendTime);
    void SelfDestroy();
    void Complete();
    void OnDestroy() override;

private:
    void OnVictory();
    void StartInElevator();
    void StartWithOutElevator();
    void StartBossCameraTimer(PlayerController* playerController);
    void OnFinishAnimation();
    void GroundOffset();

    // Empty until an arrival elevator has been made, so it stays empty after a direct start.
    engine::Handle<ElevatorStart> _elevatorStart;
    engine::Handle<PlayerController> _playerController;
    engine::Handle<BossSpawner> _bossSpawner;
    engine::Handle<AreaTimer> _areaTimer;
    // Owns the camera timer's subscription; clearing it cancels the pending step.
    engine::CompositeDisposable _disposable;
    bool _victoryListening = false;
    // Makes a repeated SelfDestroy do nothing.
    bool _selfDestroyed = false;
};
