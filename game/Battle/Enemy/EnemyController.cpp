/*
 * Runs an enemy as a state machine driven by a reactive property. Setting a new state notifies
 * StateHandler, which stops the old tick and has RunBehaviour start the matching behaviour and its
 * tick; each Tick then feeds the state returned by the behaviour back into SetEnemyState. WakeUp
 * must run first, since it registers the behaviours and connects the handler. Unsubscribe takes
 * the machine apart again. Quest reporting and the inspector description sit beside this loop.
 */
#include "Battle/Enemy/EnemyController.h"

#include "Battle/Bullets/IBullet.h"
#include "GlobalEventManager.h"
#include "Quests/QuestManager.h"
#include "engine/core/FrameProfiler.h"
#include "engine/core/FrameStreams.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace {
engine::ProfileZone s_tickZone("EnemyController.Tick");
}  // namespace

// The tick's lambda captures this, so the stream must not outlive the object.
EnemyController::~EnemyController() { StopTick(); }

void EnemyController::Start() { StartRoutine(CallWakeUpAfterDelay()); }

engine::Routine EnemyController::CallWakeUpAfterDelay() {
    co_await engine::NextFrame{};
    WakeUp();
}

// The order matters: behaviours have to be registered before RegisterAutoState connects the
// handler, or RunBehaviour would find null pointers. The flag makes a second call do nothing, as
// when WakeUp was called by hand before the routine reaches it.
void EnemyController::WakeUp() {
    if (_awake) return;
    _awake = true;
    Init();
    Subscribe();
    RegisterBehaviors();
    RegisterAutoState();
}

void EnemyController::OnDestroy() { Unsubscribe(); }

void EnemyController::Subscribe() {
    if (!_areaDestroyToken.id)
        _areaDestroyToken = GlobalEventManager::OnAreaDestroy.AddListener([this] { AreaDestroy(); });
}

// May run at death and again in OnDestroy; clearing the token keeps the second run from removing
// the listener twice. Disposing the state also tells a RunBehaviour still in progress not to start
// a tick.
void EnemyController::Unsubscribe() {
    _currentState.Dispose();
    _disposable.Clear();
    StopTick();
    if (_areaDestroyToken.id) {
        GlobalEventManager::OnAreaDestroy.RemoveListener(_areaDestroyToken);
        _areaDestroyToken = {};
    }
}

void EnemyController::RegisterAutoState() {
    _disposable.Add(_currentState.Subscribe([this](const EnemyState& state) { StateHandler(state); }));
}

void EnemyController::StateHandler(EnemyState state) {
    // Stopped before the new behaviour starts, so the old one cannot be ticked under the new
    // state.
    StopTick();
    switch (state) {
        case EnemyState::Idle: RunBehaviour<IEnemyIdle, &IEnemyIdle::Idle>(_idle, state); break;
        case EnemyState::Patrol: RunBehaviour<IEnemyPatrol, &IEnemyPatrol::Patrol>(_patrol, state); break;
        case EnemyState::Chase: RunBehaviour<IEnemyChase, &IEnemyChase::Chase>(_chase, state); break;
        case EnemyState::Attack: RunBehaviour<IEnemyAttack, &IEnemyAttack::Attack>(_attack, state); break;
        case EnemyState::SpecialAttack:
            RunBehaviour<IEnemySpecialAttack, &IEnemySpecialAttack::SpecialAttack>(_specialAttack, state);
            break;
        case EnemyState::SpecialAttack2:
            RunBehaviour<IEnemySpecialAttack2, &IEnemySpecialAttack2::SpecialAttack2>(_specialAttack2, state);
            break;
        default: return;
    }
}

// Only the handle is disposed; _tick itself is kept so that RunBehaviour can restart the same
// stream.
void EnemyController::StopTick() {
    _tick.handle.Dispose();
    _tickHeld.reset();
    _tickCall = nullptr;
}

void EnemyController::Tick() {
    engine::ProfileScope timed(s_tickZone);
    // Kept for the call: the behaviour may change the state, which lets go of it.
    std::shared_ptr<void> held = _tickHeld;
    if (!_tickCall || !held) return;
    // Returning the current state changes nothing. If Chase returns Attack, the chase is ended,
    // the value set and the attack started, all inside this call.
    SetEnemyState(_tickCall(held.get(), _currentState.Value()));
}

template <class B, EnemyState (B::*Method)(EnemyState)>
void EnemyController::RunBehaviour(const std::shared_ptr<B>& behaviour, EnemyState state) {
    // A missing behaviour sends the enemy to Idle. If Idle itself is missing, SetEnemyState sees
    // no change and returns, so this does not recurse and the enemy stays without a tick.
    if (!behaviour) {
        engine::Log::Warning("Требуемое поведение не установлено! Переход в состояние ожидания (Idle).");
        SetEnemyState(EnemyState::Idle);
        return;
    }
    behaviour->StartBehaviour();
    // The start may already have asked for another state; that state's handler owns the tick.
    if (_currentState.IsDisposed() || _currentState.Value() != state) return;
    // The tick keeps the behaviour that was started (held as the state was entered). It goes to
    // the end of the frame's ticks as a new stream would; the stream is made once per enemy and
    // started again at each change. It ends with the enemy: destruction unsubscribes at once.
    engine::FrameStreams* streams = engine::FrameStreams::Of(engine::Scene::Current());
    if (!streams) {
        engine::FrameStreams::Subscribe(engine::FramePhase::Update, [] { return false; }, "EnemyController.Tick");
        return;
    }
    // These two belong together: the pointer loses its type here, and CallTick casts it back to
    // the same B. Pairing it with the call of another interface would be undefined behaviour.
    _tickHeld = behaviour;
    _tickCall = &CallTick<B, Method>;
    if (!streams->Restart(_tick))
        _tick = streams->AddRestartable(engine::FramePhase::Update, [this] {
            Tick();
            return true;
        }, "EnemyController.Tick");
}

void EnemyController::SetEnemyState(EnemyState newState) {
    if (newState == _currentState.Value()) return;
    // Must come before SetValue, because EndCurrentState reads the old state to find which
    // behaviour to end.
    EndCurrentState();
    _currentState.SetValue(newState);
}

void EnemyController::EndCurrentState() {
    switch (_currentState.Value()) {
        case EnemyState::Idle: if (_idle) _idle->EndBehaviour(); break;
        case EnemyState::Patrol: if (_patrol) _patrol->EndBehaviour(); break;
        case EnemyState::Chase: if (_chase) _chase->EndBehaviour(); break;
        case EnemyState::Attack: if (_attack) _attack->EndBehaviour(); break;
        case EnemyState::SpecialAttack: if (_specialAttack) _specialAttack->EndBehaviour(); break;
        case EnemyState::SpecialAttack2: if (_specialAttack2) _specialAttack2->EndBehaviour(); break;
    }
}

void EnemyController::AreaDestroy() { _currentState.SetValue(EnemyState::Idle); }

// An enemy already chasing or attacking is not interrupted by a hit; it keeps its state and the
// result is false.
bool EnemyController::ChaseByDamage() {
    EnemyState s = _currentState.Value();
    if (s != EnemyState::Idle && s != EnemyState::Patrol) return false;
    SetEnemyState(EnemyState::Chase);
    return true;
}

namespace {
void Progress(QuestType type) {
    // Without a quest manager the progress is dropped silently.
    if (QuestManager* q = QuestManager::instance.Get()) q->IncrementQuestProgress(type, 1);
}
}  // namespace

// A kill counts towards the general quest and also towards the one for its class: a Fat enemy
// advances KillEnemies and KillEnemiesNormal by 1 each.
void EnemyController::SendQuestProgressKillEnemiesAndBosses(EnemyType type) {
    Progress(QuestType::KillEnemies);
    switch (type) {
        case EnemyType::Normal:
        case EnemyType::NormalMelee:
        case EnemyType::Fat: Progress(QuestType::KillEnemiesNormal); break;
        case EnemyType::Elite: Progress(QuestType::KillEnemiesElite); break;
        case EnemyType::Boss: Progress(QuestType::DefeatBosses); break;
    }
}

void EnemyController::SendQuestProgressKillEnemiesWith(IBullet* iBullet) {
    // A death can come without a bullet, and then no weapon quest advances; nor does one for a
    // weapon type not listed below.
    if (!iBullet) return;
    switch (iBullet->PlayerWeaponType()) {
        case ItemType::Pistol: Progress(QuestType::KillEnemiesWithЗPistol); break;
        case ItemType::Shotgun: Progress(QuestType::KillEnemiesWithЗShotgun); break;
        case ItemType::Rifle: Progress(QuestType::KillEnemiesWithЗRifle); break;
        case ItemType::Grenade: Progress(QuestType::KillEnemiesWithЗGrenade); break;
        default: break;
    }
}

void EnemyController::Describe(nlohmann::ordered_json& description) const {
    // Indexed by the numeric state, so the order must follow EnemyState. A new state needs a name
    // here and a higher limit in the check below, or it is reported as Unknown.
    static constexpr const char* names[] = {"Idle", "Patrol", "Chase", "Attack", "SpecialAttack", "SpecialAttack2"};
    const int state = int(CurrentState());
    description["state"] = state >= 0 && state < 6 ? names[state] : "Unknown";
    const glm::vec3 p = transform().Position();
    description["position"] = {p.x, p.y, p.z};
    description["awake"] = _awake;
}
