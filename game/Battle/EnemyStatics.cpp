/*
 * Drops the shared instances, the enemy data table and the quest progress observer in one call,
 * and resets the profiling zones along with them.
 */
#include "Battle/EnemyStatics.h"

#include "Battle/CollectibleInventory.h"
#include "Battle/Enemy/EnemyData.h"
#include "Battle/Player/PlayerController.h"
#include "ObjectPooler.h"
#include "Quests/QuestManager.h"
#include "engine/core/FrameProfiler.h"

void ResetEnemyStatics() {
    CollectibleInventory::Instance.Reset();
    EnemyDataTable::Reset();
    ObjectPooler::instance.Reset();
    PlayerController::Instance.Reset();
    QuestManager::progressObserver = nullptr;
    engine::ProfileZone::ResetAll();
}
