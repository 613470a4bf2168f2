#pragma once
// What the three bosses share, as functions over their like-named fields: the set-up with the
// health-bar popup, the wake-up, the listeners and the death with its rewards. Each boss derives
// from EnemyController on its own; this keeps one copy of the steps they have in common.
#include "Battle/BattleLevelManager.h"
#include "Battle/BattleTextDisplayer.h"
#include "Battle/CharacterAnimation/CharacterAnimationEnemy.h"
#include "Battle/CollectibleInventory.h"
#include "Battle/Enemy/BossHelpers/RageMeter.h"
#include "Battle/Enemy/EnemyController.h"
#include "Battle/Enemy/EnemyBossHealth.h"
#include "Battle/Enemy/EnemyNavigation.h"
#include "Battle/Enemy/KeyDrop.h"
#include "Battle/Enemy/Ragdoll.h"
#include "Battle/FlashHitEffect.h"
#include "Battle/Helpers/HealthCalculator.h"
#include "Battle/Weapons/Weapon.h"
#include "GlobalEventManager.h"
#include "ScriptableObject/NameGenerator.h"
#include "SharedData.h"
#include "UI/BossHealthBar.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"

#include <string>

namespace BossParts {

// The listeners a boss adds on top of its base's, so they can be removed one by one.
struct Tokens {
    engine::EventToken die, damage, shoot, rageFull, rageEnded, areaStarted;
};

inline engine::Transform* RotatorOf(const engine::Handle<engine::GameObject>& rotator) {
    return rotator.Get() ? &rotator->transform() : nullptr;
}

template <class Boss>
void Setup(Boss& boss, BossHealthBar* bar, const char* tag) {
    boss._bossHealthBar = bar ? engine::Handle<BossHealthBar>(bar) : engine::Handle<BossHealthBar>();
    EnemyBossHealth* health = boss._health.Get();
    if (health && bar) health->SetHealthBar(bar->healthBar.Get());
    const NameGenerator& names = boss._nameGenerator ? *boss._nameGenerator : NameGenerator::Shared();
    boss._bossName = names.GetRandomName();
    if (health) health->SetMaxValue(HealthCalculator::CalculateEnemyMaxHealth(boss._type), boss._bossName);
    if (RageMeter* rage = boss._rageMeter.Get()) rage->Init(bar ? bar->rageSlider.Get() : nullptr);
    if (bar) {
        bar->SetFeatureTag(tag);
        // Rage in amber, the teleport in violet.
        if (engine::ui::Text* label = bar->_featureText.Get())
            label->color = std::string(tag) == "TELEPORT" ? engine::Color(0.7f, 0.45f, 1.0f, 1.0f)
                                                          : engine::Color(1.0f, 0.7f, 0.2f, 1.0f);
    }
}

template <class Boss>
void Wake(Boss& boss, Weapon* second) {
    EnemyBossHealth* health = boss._health.Get();
    if (EnemyNavigation* nav = boss._navigation.Get())
        nav->Init(boss._animationEnemy.Get(), RotatorOf(boss._rotator), boss._speed);
    engine::Collider* collider = health ? health->SelfCollider() : nullptr;
    Weapon* main = boss._weapon.Get();
    if (main) main->InitForEnemy(BattleLevelManager::BulletsParent(), collider, Rarity::White, SharedData::EnemyLevel);
    if (second)
        second->InitForEnemy(BattleLevelManager::BulletsParent(), collider, Rarity::White, SharedData::EnemyLevel);
    if (auto* animation = boss._animationEnemy.Get())
        animation->SetAnimatorController(main ? main->LayerAnimation() : WeaponLayerAnimation::Melee);
    if (auto* flash = boss._hitEffect.Get())
        if (Ragdoll* ragdoll = boss._ragdoll.Get()) flash->Init(ragdoll->SkinnedMeshRenderers());
}

template <class Boss>
void AddListeners(Boss& boss, Tokens& tokens, bool rage) {
    if (EnemyBossHealth* health = boss._health.Get()) {
        if (!tokens.die.id) tokens.die = health->OnDie.AddListener([&boss](IBullet* b) { boss.HandleDeath(b); });
        if (!tokens.damage.id)
            tokens.damage = health->OnTakeDamage.AddListener([&boss](int d, bool c) { boss.HandleDamage(d, c); });
    }
    if (Weapon* main = boss._weapon.Get(); main && !tokens.shoot.id)
        tokens.shoot = main->OnShoot.AddListener([&boss] {
            if (auto* animation = boss._animationEnemy.Get()) animation->Shoot();
        });
    if (rage)
        if (RageMeter* meter = boss._rageMeter.Get()) {
            if (!tokens.rageFull.id)
                tokens.rageFull = meter->OnRageFull.AddListener([&boss] { boss.HandleRage(true); });
            if (!tokens.rageEnded.id)
                tokens.rageEnded = meter->OnRageEnded.AddListener([&boss] { boss.HandleRage(false); });
        }
    if (!tokens.areaStarted.id)
        tokens.areaStarted = GlobalEventManager::OnAreaStarted.AddListener([&boss] { boss.HandleAreaStarted(); });
}

// Removes the listeners and closes the bar: it goes exactly once, with the boss or its sub-area.
template <class Boss>
void RemoveListeners(Boss& boss, Tokens& tokens) {
    if (EnemyBossHealth* health = boss._health.Get()) {
        health->OnDie.RemoveListener(tokens.die);
        health->OnTakeDamage.RemoveListener(tokens.damage);
    }
    if (Weapon* main = boss._weapon.Get()) main->OnShoot.RemoveListener(tokens.shoot);
    if (RageMeter* meter = boss._rageMeter.Get()) {
        meter->OnRageFull.RemoveListener(tokens.rageFull);
        meter->OnRageEnded.RemoveListener(tokens.rageEnded);
    }
    GlobalEventManager::OnAreaStarted.RemoveListener(tokens.areaStarted);
    tokens = {};
    if (BossHealthBar* bar = boss._bossHealthBar.Get()) bar->DestroyPopup();
    boss._bossHealthBar = {};
}

template <class Boss>
void ShowDamage(Boss& boss, int damage, bool critical) {
    BattleTextDisplayer::DisplayDamageTextInWorld(boss.transform().Position(), damage, critical);
    if (auto* flash = boss._hitEffect.Get()) flash->Show();
}

inline void DropBossRewards(const glm::vec3& position, KeyDrop* keys) {
    CollectibleInventory* store = CollectibleInventory::Instance.Get();
    const int money = engine::Random::Range(5, 8);
    if (store)
        for (int i = 0; i < money; ++i) store->SpawnCollectibleObject(CollectibleType::Money, position);
    if (keys) keys->Drop();
    if (store) store->AddCollectedItem(CollectibleType::LootboxLvlUp, 1);
}

// The death sequence up to the rewards; the caller then reports the kill.
template <class Boss>
void Die(Boss& boss, IBullet* bullet, Weapon* second) {
    if (Weapon* main = boss._weapon.Get()) {
        main->CantShooting();
        main->CancelAttack();
    }
    // A strike, rocket or teleport still pending must not land from a dead boss.
    if (second) second->CancelAttack();
    if (EnemyNavigation* nav = boss._navigation.Get()) nav->Disable();
    if (Ragdoll* ragdoll = boss._ragdoll.Get()) ragdoll->Activate(boss._animationEnemy.Get(), bullet);
    if (auto* aura = boss._auraParticle.Get())
        aura->Stop(true, engine::StopBehavior::StopEmittingAndClear);
    else
        engine::Log::Error("{0}: the boss has no aura effect.", boss.gameObject().Path());
    DropBossRewards(boss.transform().Position(), boss._keyDrop.Get());
}

// The reactions the bosses have in common: their listeners over the enemy's, the start of their
// sub-area, a hit and the death. `second` is the boss's area weapon; `rage` says whether its rage
// meter drives it. Each boss befriends it, for the enemy controller's protected steps.
struct Reactions {
    template <class Boss>
    static void Subscribe(Boss& boss, Tokens& tokens, bool rage) {
        AddListeners(boss, tokens, rage);
        boss.EnemyController::Subscribe();
    }

    template <class Boss>
    static void Unsubscribe(Boss& boss, Tokens& tokens) {
        RemoveListeners(boss, tokens);
        boss.EnemyController::Unsubscribe();
    }

    template <class Boss>
    static void AreaStarted(Boss& boss, bool rage) {
        if (rage)
            if (RageMeter* meter = boss._rageMeter.Get()) meter->StartRageMeter();
        boss.ChaseByDamage();
    }

    template <class Boss>
    static void Damage(Boss& boss, int damage, bool critical) {
        boss.ChaseByDamage();
        ShowDamage(boss, damage, critical);
    }

    // Once only: the listeners go first, so nothing reaches a dead boss.
    template <class Boss>
    static void Death(Boss& boss, bool& dead, IBullet* bullet, Weapon* second) {
        if (dead) return;
        dead = true;
        boss.Unsubscribe();
        Die(boss, bullet, second);
        boss.SendQuestProgressKillEnemiesAndBosses(boss._type);
        boss.SetEnemyState(EnemyState::Chase);
        GlobalEventManager::EnemyKilled();
    }
};

}  // namespace BossParts
