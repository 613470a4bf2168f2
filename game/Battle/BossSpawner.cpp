/*
 * Creates the boss whose turn it is and links it to a health-bar popup. The turn comes from
 * SharedData::BossIndex, which keeps growing and is reduced by the template count only when a boss
 * is made. IncrementBoss moves it on, stores it and then announces the change, so the next
 * CreateNewBoss picks the following template. A missing template or spawn point is logged and
 * gives null, whereas a missing bar is logged and the boss is still returned.
 */
#include "Battle/BossSpawner.h"

#include "Battle/Enemy/EnemyControlles/MeleeBoss.h"
#include "Battle/Enemy/EnemyControlles/ShooterBoss.h"
#include "Battle/Enemy/EnemyControlles/TeleportingBoss.h"
#include "GlobalEventManager.h"
#include "SaveManager.h"
#include "SharedData.h"
#include "UI/BossHealthBar.h"
#include "UI/UIFactory.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <climits>

engine::GameObject* BossSpawner::CreateNewBoss(engine::Transform* spawnPosition, UIFactory* uiFactory) {
    // Cleared before the early returns, so a failed call does not leave the previous boss's bar on
    // offer.
    _bossHealthBoss = {};
    if (SaveManager* save = SaveManager::instance.Get()) save->Boss(false, SharedData::BossIndex);
    const int count = _bossPrefabs.GetLength();
    if (count <= 0) {
        engine::Log::Error("BossSpawner.CreateNewBoss: the boss template list is empty; no boss is made.");
        return nullptr;
    }
    if (!spawnPosition) {
        engine::Log::Error("BossSpawner.CreateNewBoss: the sub-area has no boss spawn point; no boss is made.");
        return nullptr;
    }
    // With three templates, index 7 gives 1, the second boss.
    int index = SharedData::BossIndex % count;
    if (index < 0) {
        engine::Log::Warning("BossSpawner.CreateNewBoss: the saved boss index {0} is negative; boss {1} is used.",
                             SharedData::BossIndex, index + count);
        // The remainder keeps the sign of the dividend: -1 with three templates stays -1, and
        // adding 3 gives 2, a valid slot.
        index += count;
    }
    const std::string name = _bossPrefabs.Get(index);
    engine::Scene& scene = GetScene();
    if (!engine::Scene::HasTemplate(name)) {
        engine::Log::Error("BossSpawner.CreateNewBoss: the boss template \"{0}\" is not registered; no boss is made.",
                           name);
        return nullptr;
    }
    engine::GameObject* boss = scene.Instantiate(name, spawnPosition);
    if (!boss) return nullptr;
    boss->transform().SetPosition(spawnPosition->Position());
    // The boss is a child of the spawn point but gets an identity world rotation, so turning the
    // spawn point does not turn the boss.
    boss->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    // The class keyword is needed because inside BossSpawner the plain name means the member
    // function BossHealthBar.
    class BossHealthBar* bar = nullptr;
    if (uiFactory) {
        engine::GameObject* popup = uiFactory->CreatePopup(PopupsName::BossHealthBar, {}, true, false);
        bar = popup ? popup->GetComponent<class BossHealthBar>() : nullptr;
    }
    if (!bar) engine::Log::Error("BossSpawner.CreateNewBoss: the boss health bar could not be made.");
    _bossHealthBoss = bar ? engine::Handle<class BossHealthBar>(bar) : engine::Handle<class BossHealthBar>();

    // A generic lambda, since it is called with three different controller types. The controller
    // receives the bar, possibly null, before the bar is initialised.
    auto setUp = [&](auto* controller, bool rage) {
        controller->SetupBossBeforeInit(bar);
        if (bar) bar->Init(rage);
    };
    // Position and component must both match, so reordering the template list without changing
    // these branches leaves a boss with no bar and no SetupBossBeforeInit call.
    if (index == 0 && boss->GetComponent<MeleeBoss>()) {
        setUp(boss->GetComponent<MeleeBoss>(), true);
    } else if (index == 1 && boss->GetComponent<ShooterBoss>()) {
        setUp(boss->GetComponent<ShooterBoss>(), true);
    } else if (index == 2 && boss->GetComponent<TeleportingBoss>()) {
        setUp(boss->GetComponent<TeleportingBoss>(), false);
    } else {
        engine::Log::Warning("Не смог взять компонент босса");
        // Without a boss to take it down, the bar would hold the popup queue for the whole run.
        if (bar) bar->DestroyPopup();
        _bossHealthBoss = {};
    }
    return boss;
}

void BossSpawner::IncrementBoss() {
    if (SharedData::BossIndex == INT_MAX) {
        // Falls back to 1 so that an empty list does not cause a remainder by zero.
        const int count = _bossPrefabs.GetLength() > 0 ? _bossPrefabs.GetLength() : 1;
        engine::Log::Warning("BossSpawner.IncrementBoss: the boss index is at its largest; it wraps to {0}.",
                             SharedData::BossIndex % count + 1);
        // Adding one to the largest int would overflow. Wrapping by the remainder keeps the
        // rotation in step: with three templates 2147483647 leaves 1, so the next index is 2.
        SharedData::BossIndex = SharedData::BossIndex % count + 1;
    } else {
        ++SharedData::BossIndex;
    }
    // Saving comes before the event, so its listeners run after the new index has been handed
    // over. Without a save manager the index still advances in memory.
    if (SaveManager* save = SaveManager::instance.Get()) save->Boss(true, SharedData::BossIndex);
    GlobalEventManager::IncrementBoss();
}

BossHealthBar* BossSpawner::BossHealthBar() const { return _bossHealthBoss.Get(); }
