/*
 * Clears the listeners of all fourteen events; an event added to the header must be added to this
 * list too.
 */
#include "GlobalEventManager.h"

void GlobalEventManager::ResetForTests() {
    for (engine::Event<>* e :
         {&OnSaveFromCacheToFile, &OnMoneyChanged, &OnEnemyKilled, &OnPlayerKilled, &OnVictory, &OnVictorySubArea,
          &OnIncrementBoss, &OnAreaStarted, &OnAreaDestroy, &OnAreaTimerTimedOut, &OnBattleInteractMedkit,
          &OnBattleVictoryButtonClicked, &OnBattleLoseButtonClicked, &OnBattleReturnToLobbyButtonClicked})
        e->Clear();
}
