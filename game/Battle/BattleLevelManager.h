#pragma once
// Keeps the world, area and sub-area indices, builds each sub-area from its template in two
// stages a frame apart, counts kills against the sub-area's target, and after the exit ride
// either asks for the next sub-area or ends the area in victory (progress, enemy level, save).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class Area;
class AreaContainer;
class AreaData;
class AreaTimer;
class BattleInteractItems;
class BattleLevelUI;
class BossSpawner;
class CollectibleInventory;
class GloballyUpdatedNavMeshSurface;
class PlayerController;
class Training;
class UIFactory;
namespace engine {
class Transform;
}

class BattleLevelManager : public engine::Component {
public:
    // The parent of every weapon's bullets; null before the battle scene is set up.
    static engine::Transform* BulletsParent();
    static void SetBulletsParent(engine::Transform* parent);
    static void ResetForTests();

    // Set by the scene.
    std::vector<std::shared_ptr<const AreaData>> _areaDatas;
    std::shared_ptr<const AreaData> _replacedFirstAreaData;
    // The level data is the built-in fallback (the worlds file could not be read): the saved
    // progress is then never overwritten.
    bool _fallbackAreaData = false;
    engine::Handle<engine::GameObject> _parent;
    engine::Transform* _bulletsParent = nullptr;
    engine::Handle<GloballyUpdatedNavMeshSurface> _navMeshSurface;
    engine::Handle<CollectibleInventory> _collectibleInventory;
    engine::Handle<BattleLevelUI> _levelUI;
    engine::Handle<BossSpawner> _bossSpawner;
    engine::Handle<AreaTimer> _areaTimer;
    engine::Handle<BattleInteractItems> _interactItems;

    engine::Event<> onNextSubArea;

    int CurrentWorld() const { return _currentWorld; }
    int CurrentAreaIndex() const { return _currentAreaIndex; }
    int CurrentSubAreaIndex() const { return _currentSubAreaIndex; }
    int MaxSubAreaIndex() const { return _maxSubAreaIndex; }
    int EnemiesKilled() const { return _enemiesKilled; }
    Area* CurrentArea() const;
    // "boss" for a boss sub-area, else "normal".
    std::string TryGetTypeArea() const;
    // A build is waiting for its second stage.
    bool IsBuildPending() const { return _stage2Pending; }

    void Init(UIFactory* uiFactory, Training* training);
    void Cheat(int currentWorld, int currentAreaIndex);
    void DefaultValues();
    void AreaTimerExtend(float extendTime);
    void BuildNewLevel(PlayerController* playerController, bool savedHealth);
    void OnDestroy() override;

private:
    engine::Routine BuildNewLevelCoroutine(engine::Handle<PlayerController> playerController, bool savedHealth);
    const AreaData* LoadAreaData(int index);
    void DeleteCurrentLevel();
    void CancelPendingBuild();
    void OnEnemyKilled();
    void AllEnemiesAreDead();
    void OnVictorySubArea();
    void IncrementEnemyLevel();
    void SendQuestProgress();
    void LoadProgress();
    bool IsTrainingComplete() const;

    static engine::Handle<engine::GameObject> s_bulletsParent;

    engine::Handle<Area> _currentArea;
    const AreaContainer* _currentAreaContainer = nullptr;
    std::shared_ptr<const AreaData> _currentAreaData;  // keeps the container alive
    UIFactory* _uiFactory = nullptr;
    Training* _training = nullptr;
    int _currentWorld = 0;
    int _currentAreaIndex = 0;
    int _currentSubAreaIndex = 0;
    int _maxSubAreaIndex = 0;
    int _enemiesKilled = 0;
    bool _firstWorldReplaced = false;
    bool _subscribed = false;
    engine::RoutineId _buildRoutine;
    bool _stage2Pending = false;
};
