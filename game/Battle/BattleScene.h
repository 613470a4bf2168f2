#pragma once
// The battle's part of the game scene: the weapon, bullet, elevator and sub-area templates, the
// animator list, and the objects under Game/Battle (level manager with its Level and Bullets
// parents, navigation surface, collected rewards, countdown, header, medkit station, boss spawner,
// offers and light), handed to the battle controller. Nothing of it is active in the lobby.
#include <filesystem>

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

class BattleController;
class Training;
struct BattleCanvas;

class BattleScene {
public:
    static engine::GameObject* Build(engine::Scene& scene, engine::Transform* gameRoot, const std::filesystem::path& dataDir,
                                     const BattleCanvas& canvas, BattleController* controller, Training* training);
};
