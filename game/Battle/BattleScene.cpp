#include "Battle/BattleScene.h"

#include "Battle/BattleLevelManager.h"
#include "Battle/Weapons/BattleAnimators.h"
#include "Battle/Weapons/WeaponTemplates.h"
#include "engine/core/Scene.h"

using engine::GameObject;

void BattleScene::Build(engine::Scene& scene, engine::Transform* gameRoot, const std::filesystem::path& dataDir) {
    WeaponTemplates::Register(dataDir);
    BattleAnimators::Current = BattleAnimators::Load(dataDir.string());

    GameObject* battle = scene.CreateGameObject("Battle", gameRoot);
    auto* levelManager = battle->AddComponent<BattleLevelManager>();
    scene.CreateGameObject("Level", &battle->transform());
    GameObject* bullets = scene.CreateGameObject("Bullets", &battle->transform());
    levelManager->_bulletsParent = &bullets->transform();
    BattleLevelManager::SetBulletsParent(&bullets->transform());
}
