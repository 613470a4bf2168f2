/*
 * Lets parts of the game signal each other without holding pointers, through static events that
 * carry no arguments. A listener adds itself to an event, and the raiser calls the matching
 * function, which just invokes it. The events outlive any scene, so a listener has to be removed
 * when its owner goes, as GameManager does in OnDestroy.
 */
#pragma once
// The game-wide notifications. Raising one runs every listener before the raiser returns.
#include "engine/core/Event.h"

class GlobalEventManager {
public:
    // GameManager::SwitchMode raises this after the mode steps when saving is asked for.
    static inline engine::Event<> OnSaveFromCacheToFile;
    static inline engine::Event<> OnMoneyChanged;
    static inline engine::Event<> OnEnemyKilled;
    static inline engine::Event<> OnPlayerKilled;
    static inline engine::Event<> OnVictory;
    static inline engine::Event<> OnVictorySubArea;
    static inline engine::Event<> OnIncrementBoss;
    static inline engine::Event<> OnAreaStarted;
    static inline engine::Event<> OnAreaDestroy;
    static inline engine::Event<> OnAreaTimerTimedOut;
    static inline engine::Event<> OnBattleInteractMedkit;
    // GameManager answers this and the lose event in the same way, with a saved switch to the
    // lobby.
    static inline engine::Event<> OnBattleVictoryButtonClicked;
    static inline engine::Event<> OnBattleLoseButtonClicked;
    static inline engine::Event<> OnBattleReturnToLobbyButtonClicked;

    static void SaveFromCacheToFile() { OnSaveFromCacheToFile.Invoke(); }
    static void MoneyChanged() { OnMoneyChanged.Invoke(); }
    static void EnemyKilled() { OnEnemyKilled.Invoke(); }
    static void PlayerKilled() { OnPlayerKilled.Invoke(); }
    static void Victory() { OnVictory.Invoke(); }
    static void VictorySubArea() { OnVictorySubArea.Invoke(); }
    static void IncrementBoss() { OnIncrementBoss.Invoke(); }
    static void AreaStarted() { OnAreaStarted.Invoke(); }
    static void AreaDestroy() { OnAreaDestroy.Invoke(); }
    static void AreaTimerTimedOut() { OnAreaTimerTimedOut.Invoke(); }
    static void BattleInteractMedkit() { OnBattleInteractMedkit.Invoke(); }
    static void BattleVictoryButtonClicked() { OnBattleVictoryButtonClicked.Invoke(); }
    static void BattleLoseButtonClicked() { OnBattleLoseButtonClicked.Invoke(); }
    static void BattleReturnToLobbyButtonClicked() { OnBattleReturnToLobbyButtonClicked.Invoke(); }

    // Drops every listener; tests start from a clean hub.
    static void ResetForTests();
};
