/*
 * Runs the player's progress through worlds, areas and sub-areas, from building a sub-area to
 * saving the result of a finished area. BuildNewLevel replaces the current sub-area and finishes a
 * frame later; kills then count up to the area's target, which completes it, and the sub-area
 * victory event moves the indices on. The next sub-area is only requested through onNextSubArea,
 * so a listener has to call BuildNewLevel. Init must run before a build, since it loads the
 * indices and stores the training object that decides which level data is used.
 */
#include "Battle/BattleLevelManager.h"

#include "Battle/Area.h"
#include "Battle/AreaTimer.h"
#include "Battle/BattleInteractItems.h"
#include "Battle/BattleLevelUI.h"
#include "Battle/BossSpawner.h"
#include "Battle/CollectibleInventory.h"
#include "Battle/Player/PlayerController.h"
#include "Battle/Player/PlayerHealth.h"
#include "GlobalEventManager.h"
#include "GloballyUpdatedNavMeshSurface.h"
#include "Quests/QuestManager.h"
#include "SaveManager.h"
#include "ScriptableObject/AreaData.h"
#include "SharedData.h"
#include "Training/Training.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

// Shared by all managers and kept as a handle, so BulletsParent() gives null once the object is
// gone.
engine::Handle<engine::GameObject> BattleLevelManager::s_bulletsParent;

engine::Transform* BattleLevelManager::BulletsParent() {
    engine::GameObject* o = s_bulletsParent.Get();
    return o ? &o->transform() : nullptr;
}

void BattleLevelManager::SetBulletsParent(engine::Transform* parent) {
    s_bulletsParent = parent ? &parent->gameObject() : nullptr;
}

void BattleLevelManager::ResetForTests() { s_bulletsParent.Reset(); }

Area* BattleLevelManager::CurrentArea() const { return _currentArea.Get(); }

std::string BattleLevelManager::TryGetTypeArea() const {
    Area* area = _currentArea.Get();
    return area && area->IsBoss() ? "boss" : "normal";
}

bool BattleLevelManager::IsTrainingComplete() const {
    return _training && _training->IsTrainingComplete(TrainingType::BattleTraining);
}

void BattleLevelManager::Init(UIFactory* uiFactory, Training* training) {
    _uiFactory = uiFactory;
    _training = training;
    SetBulletsParent(_bulletsParent);
    LoadProgress();
    if (CollectibleInventory* store = _collectibleInventory.Get()) store->Init(_training);
    if (AreaTimer* timer = _areaTimer.Get()) timer->Init(_training);
    // A repeated Init must not add the listeners again, or each kill would count twice.
    if (!_subscribed) {
        GlobalEventManager::OnEnemyKilled.AddListener(this, &BattleLevelManager::OnEnemyKilled);
        GlobalEventManager::OnVictorySubArea.AddListener(this, &BattleLevelManager::OnVictorySubArea);
        _subscribed = true;
    }
}

void BattleLevelManager::LoadProgress() {
    if (SaveManager* save = SaveManager::instance.Get()) {
        save->World(false, _currentWorld, _currentAreaIndex);
        save->EnemyLevel(false, SharedData::EnemyLevel);
    }
    // Corrected values reach the file only with the next regular save of these keys.
    if (_currentWorld < 0) {
        engine::Log::Error("BattleLevelManager.Init: the saved world {0} is negative; world 0 is played.", _currentWorld);
        // Must be corrected before the remainder below: a negative remainder cast to size_t would
        // index far outside the list.
        _currentWorld = 0;
    }
    if (!_areaDatas.empty()) {
        // The world number has no upper limit and wraps round the list: with 3 worlds, 7 uses
        // entry 1.
        const AreaData* world = _areaDatas[size_t(_currentWorld % int(_areaDatas.size()))].get();
        const int areas = world ? world->GetLength() : 0;
        // An index equal to the area count is already outside. For a world with no areas only a
        // negative index is corrected.
        if (_currentAreaIndex < 0 || (areas > 0 && _currentAreaIndex >= areas)) {
            engine::Log::Error("BattleLevelManager.Init: the saved area index {0} is outside the {1} areas of its world; area 0 is played.",
                               _currentAreaIndex, areas);
            _currentAreaIndex = 0;
        }
    } else if (_currentAreaIndex < 0) {
        engine::Log::Error("BattleLevelManager.Init: the saved area index {0} is negative; area 0 is played.", _currentAreaIndex);
        _currentAreaIndex = 0;
    }
    if (SharedData::EnemyLevel < SharedData::MinEnemyLevel || SharedData::EnemyLevel > SharedData::MaxEnemyLevel) {
        engine::Log::Error("BattleLevelManager.Init: the saved enemy level {0} is outside {1}..{2}; it is clamped.",
                           SharedData::EnemyLevel, SharedData::MinEnemyLevel, SharedData::MaxEnemyLevel);
        SharedData::EnemyLevel = SharedData::EnemyLevel < SharedData::MinEnemyLevel ? SharedData::MinEnemyLevel
                                                                                    : SharedData::MaxEnemyLevel;
    }
}

void BattleLevelManager::OnDestroy() {
    CancelPendingBuild();
    GlobalEventManager::OnEnemyKilled.RemoveListener(this, &BattleLevelManager::OnEnemyKilled);
    GlobalEventManager::OnVictorySubArea.RemoveListener(this, &BattleLevelManager::OnVictorySubArea);
    // Cleared only while it still points to this manager's parent; one set since by another
    // manager is kept.
    if (s_bulletsParent.Get() && _bulletsParent && s_bulletsParent.Get() == &_bulletsParent->gameObject()) s_bulletsParent.Reset();
}

// Takes effect at the next BuildNewLevel. Nothing is checked or saved here, and the sub-area index
// stays as it is.
void BattleLevelManager::Cheat(int currentWorld, int currentAreaIndex) {
    _currentWorld = currentWorld;
    _currentAreaIndex = currentAreaIndex;
}

void BattleLevelManager::DefaultValues() {
    _currentSubAreaIndex = 0;
    DeleteCurrentLevel();
}

void BattleLevelManager::AreaTimerExtend(float extendTime) {
    if (Area* area = _currentArea.Get()) area->AreaTimerExtend(extendTime);
}

void BattleLevelManager::CancelPendingBuild() {
    // Only a routine waiting for its second stage is stopped. The first stage gets here itself
    // through DeleteCurrentLevel, with the flag still false, and must not stop the routine it runs
    // in.
    if (_stage2Pending && _buildRoutine) StopRoutine(_buildRoutine);
    _buildRoutine = {};
    _stage2Pending = false;
}

void BattleLevelManager::DeleteCurrentLevel() {
    // A second stage still waiting would touch the sub-area destroyed here.
    CancelPendingBuild();
    if (Area* area = _currentArea.Get()) area->SelfDestroy();
    _currentArea.Reset();
}

const AreaData* BattleLevelManager::LoadAreaData(int index) {
    // The tutorial has its own data, so the index is ignored until the battle training is
    // complete.
    if (!IsTrainingComplete()) {
        const AreaData* tutorial = _training ? _training->areaData.get() : nullptr;
        if (!tutorial) engine::Log::Error("Данные об уровнях недоступны.");
        _currentAreaData = _training ? _training->areaData : nullptr;
        return tutorial;
    }
    if (_areaDatas.empty()) {
        engine::Log::Error("Данные об уровнях недоступны.");
        return nullptr;
    }
    const int n = int(_areaDatas.size());
    if (index < 0) {
        engine::Log::Error("BattleLevelManager.LoadAreaData: the world index {0} is negative; world 0 is played.", index);
        index = 0;
    } else if (index >= n) {
        engine::Log::Warning("Недопустимый индекс мира. Возвращаются данные первого мира.");
        // Past the last world the list starts over, with its first entry swapped once for the
        // replacement, if there is one. With 3 worlds, index 3 gives the new entry 0, 4 gives
        // entry 1, and 6 gives the new entry 0 again.
        if (!_firstWorldReplaced && _replacedFirstAreaData) {
            _areaDatas[0] = _replacedFirstAreaData;  // for the rest of the run
            _firstWorldReplaced = true;
        }
        index %= n;
    }
    _currentAreaData = _areaDatas[size_t(index)];
    if (!_currentAreaData) engine::Log::Error("Данные об уровнях недоступны.");
    return _currentAreaData.get();
}

void BattleLevelManager::BuildNewLevel(PlayerController* playerController, bool savedHealth) {
    CancelPendingBuild();
    _buildRoutine = StartRoutine(BuildNewLevelCoroutine(engine::Handle<PlayerController>(playerController), savedHealth));
}

engine::Routine BattleLevelManager::BuildNewLevelCoroutine(engine::Handle<PlayerController> playerController,
                                                           bool savedHealth) {
    // The old sub-area goes before the data is checked, so each failure exit below leaves no
    // current area.
    DeleteCurrentLevel();
    const AreaData* data = LoadAreaData(_currentWorld);
    if (!data) {
        co_return;
    }
    if (!data->GetAreaContainer(_currentAreaIndex, _currentAreaContainer)) {
        engine::Log::Error("Не удалось получить контейнер уровня для текущего индекса уровня.");
        co_return;
    }
    _maxSubAreaIndex = _currentAreaContainer->GetMaxSubAreas();
    if (_currentSubAreaIndex >= _maxSubAreaIndex) {
        engine::Log::Error("Нет доступных подуровней для текущего уровня.");
        co_return;
    }
    engine::GameObject* parent = _parent.Get();
    const std::string& templateName = _currentAreaContainer->subLevels[size_t(_currentSubAreaIndex)];
    engine::GameObject* object = GetScene().Instantiate(templateName, parent ? &parent->transform() : nullptr);
    Area* area = object ? object->GetComponent<Area>() : nullptr;
    if (!area) {
        engine::Log::Error("BattleLevelManager.BuildNewLevel: the sub-area template \"{0}\" has no Area.", templateName);
        if (object) GetScene().Destroy(object);
        co_return;
    }
    _currentArea = area;
    area->Init(playerController.Get(), _bossSpawner.Get(), _uiFactory, _areaTimer.Get(), _currentSubAreaIndex);

    // Set only for the wait: during it CancelPendingBuild can stop the routine and
    // IsBuildPending() reports true.
    _stage2Pending = true;
    co_await engine::NextFrame();
    _stage2Pending = false;
    _buildRoutine = {};
    // Read again through the handle, since the pointer from before the wait may no longer be
    // valid.
    area = _currentArea.Get();
    if (GloballyUpdatedNavMeshSurface* nav = _navMeshSurface.Get()) nav->BuildNavMesh();
    // Zeroed after the wait, so kills reported up to this point do not count towards the new
    // sub-area.
    _enemiesKilled = 0;
    CollectibleInventory* store = _collectibleInventory.Get();
    if (store) store->SetNewRootArea(area ? &area->transform() : nullptr);
    // OnVictorySubArea has the health saved on the way to a next sub-area, so a value is expected
    // only from index 1 on.
    if (savedHealth && _currentSubAreaIndex > 0 && store) {
        PlayerController* player = playerController.Get();
        if (PlayerHealth* health = player ? player->Health() : nullptr) health->SetLastSavedHealth(store->GetSavedPlayerHealth());
    }
    const bool isBoss = area && area->IsBoss();
    if (BattleLevelUI* ui = _levelUI.Get()) {
        ui->UpdateAreaBoxes(_currentSubAreaIndex, _maxSubAreaIndex, isBoss);
        ui->UpdateAreaName(_currentWorld, _currentAreaIndex, isBoss, IsTrainingComplete(), store);
    }
}

void BattleLevelManager::OnEnemyKilled() {
    ++_enemiesKilled;
    Area* area = _currentArea.Get();
    if (area && _enemiesKilled >= area->MaxEnemyCount()) AllEnemiesAreDead();
}

void BattleLevelManager::AllEnemiesAreDead() {
    Area* area = _currentArea.Get();
    if (!area) return;
    // The station comes first: its test needs the index of the sub-area just cleared, which
    // OnVictorySubArea later advances.
    if (BattleInteractItems* items = _interactItems.Get())
        items->SpawnMedkit(area->BossSpawnPoint(), area->IsBoss(), _currentSubAreaIndex, _maxSubAreaIndex);
    area->Complete();
}

// Moves on by one sub-area: with 3 of them, a new index of 1 or 2 asks for the next, while 3 ends
// the area. In a world of 5 areas, area index 5 then becomes area 0 of the next world.
// _currentWorld itself keeps growing, as the wrap is applied at each lookup.
void BattleLevelManager::OnVictorySubArea() {
    ++_currentSubAreaIndex;
    if (_currentSubAreaIndex < _maxSubAreaIndex) {
        if (CollectibleInventory* store = _collectibleInventory.Get()) store->SavedPlayerHealth();
        onNextSubArea.Invoke();
    } else {
        ++_currentAreaIndex;
        _currentSubAreaIndex = 0;
        CollectibleInventory* store = _collectibleInventory.Get();
        if (IsTrainingComplete()) {
            const int n = int(_areaDatas.size());
            const AreaData* world = n > 0 ? _areaDatas[size_t((_currentWorld < 0 ? 0 : _currentWorld) % n)].get() : nullptr;
            if (!world || _currentAreaIndex >= world->GetLength()) {
                _currentAreaIndex = 0;
                ++_currentWorld;
            }
        } else {
            // The tutorial's fixed items are added before CalculateRewards, so they are in the
            // store when it runs.
            if (store) {
                store->AddCollectedItem(CollectibleType::Keys, 6);
                store->AddCollectedItem(CollectibleType::Money, 20);
            }
            // Finishing the tutorial does not move the progress on: the world stays and the area
            // index returns to 0.
            _currentAreaIndex = 0;
        }
        if (store) store->CalculateRewards();
        GlobalEventManager::Victory();
        IncrementEnemyLevel();
        if (_fallbackAreaData) {
            engine::Log::Warning("BattleLevelManager: the level data is the fallback; the saved progress is kept as it was.");
        } else if (SaveManager* save = SaveManager::instance.Get()) {
            save->World(true, _currentWorld, _currentAreaIndex);
        }
    }
    // Outside both branches, so the quest gains 1 for each cleared sub-area, not one per area.
    SendQuestProgress();
}

// The enemy level stays as it is until the chest training is complete; after that each finished
// area asks for one more level and saves the result.
void BattleLevelManager::IncrementEnemyLevel() {
    if (!_training || !_training->IsTrainingComplete(TrainingType::ChestTraining)) return;
    SharedData::IncrementEnemyLevel(1);
    if (SaveManager* save = SaveManager::instance.Get()) save->EnemyLevel(true, SharedData::EnemyLevel);
}

void BattleLevelManager::SendQuestProgress() {
    if (QuestManager* quests = QuestManager::instance.Get()) quests->IncrementQuestProgress(QuestType::CompleteLevels, 1);
}
