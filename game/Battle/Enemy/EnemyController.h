#pragma once
// The base of every enemy and boss: the current state, one behaviour per state and the
// every-frame tick in which the current behaviour picks the next state. Enemies wake themselves
// one frame after they start.
#include "Battle/Enemy/EnemyState.h"
#include "Battle/Enemy/EnemyType.h"
#include "Battle/Enemy/Interface/IEnemyAttack.h"
#include "Battle/Enemy/Interface/IEnemyChase.h"
#include "Battle/Enemy/Interface/IEnemyIdle.h"
#include "Battle/Enemy/Interface/IEnemyPatrol.h"
#include "Battle/Enemy/Interface/IEnemySpecialAttack.h"
#include "Battle/Enemy/Interface/IEnemySpecialAttack2.h"
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FrameStreams.h"
#include "engine/core/Inspectable.h"
#include "engine/core/ReactiveProperty.h"
#include "engine/core/Routine.h"

#include <memory>

class IBullet;

class EnemyController : public engine::Component, public engine::Inspectable {
public:
    ~EnemyController() override;

    // Called on every enemy near a hurt one that can see it.
    virtual void OnAllyDamagedInAggroRadius() = 0;
    virtual EnemyType GetEnemyType() const = 0;

    EnemyState CurrentState() const { return _currentState.Value(); }
    // Whether the wake-up has run.
    bool IsAwake() const { return _awake; }

    void Start() override;
    void OnDestroy() override;
    // State and position.
    void Describe(nlohmann::ordered_json& description) const override;

    // Woken from the routine one frame after Start; public for tests that build enemies by hand.
    void WakeUp();

protected:
    virtual void Init() = 0;
    virtual void RegisterBehaviors() = 0;
    virtual void OnDie(IBullet* iBullet) = 0;
    virtual void Subscribe();
    virtual void Unsubscribe();

    void SetIdle(std::shared_ptr<IEnemyIdle> idle) { _idle = std::move(idle); }
    void SetPatrol(std::shared_ptr<IEnemyPatrol> patrol) { _patrol = std::move(patrol); }
    void SetChase(std::shared_ptr<IEnemyChase> chase) { _chase = std::move(chase); }
    void SetAttack(std::shared_ptr<IEnemyAttack> attack) { _attack = std::move(attack); }
    void SetSpecialAttack(std::shared_ptr<IEnemySpecialAttack> special) { _specialAttack = std::move(special); }
    void SetSpecialAttack2(std::shared_ptr<IEnemySpecialAttack2> special) { _specialAttack2 = std::move(special); }

    void SetEnemyState(EnemyState newState);
    // From Idle or Patrol to Chase; true when it changed the state.
    bool ChaseByDamage();

    void SendQuestProgressKillEnemiesAndBosses(EnemyType type);
    void SendQuestProgressKillEnemiesWith(IBullet* iBullet);

    engine::ReactiveProperty<EnemyState> _currentState{EnemyState::Idle};
    engine::CompositeDisposable _disposable;

    std::shared_ptr<IEnemyIdle> _idle;
    std::shared_ptr<IEnemyPatrol> _patrol;
    std::shared_ptr<IEnemyChase> _chase;
    std::shared_ptr<IEnemyAttack> _attack;
    std::shared_ptr<IEnemySpecialAttack> _specialAttack;
    std::shared_ptr<IEnemySpecialAttack2> _specialAttack2;

private:
    engine::Routine CallWakeUpAfterDelay();
    void RegisterAutoState();
    void StateHandler(EnemyState state);
    template <class B, EnemyState (B::*Method)(EnemyState)>
    void RunBehaviour(const std::shared_ptr<B>& behaviour, EnemyState state);
    template <class B, EnemyState (B::*Method)(EnemyState)>
    static EnemyState CallTick(void* behaviour, EnemyState state) {
        return (static_cast<B*>(behaviour)->*Method)(state);
    }
    void Tick();
    void StopTick();
    void EndCurrentState();
    void AreaDestroy();

    engine::EventToken _areaDestroyToken;
    bool _awake = false;
    // The current state's every-frame tick: one stream, ended and started again at each change
    // of state, calling the behaviour held as the state was entered.
    engine::FrameStreams::Restartable _tick;
    std::shared_ptr<void> _tickHeld;
    EnemyState (*_tickCall)(void*, EnemyState) = nullptr;
};
