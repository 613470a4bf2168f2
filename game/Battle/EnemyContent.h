#pragma once
// The enemies' part of the game scene: the enemy, pickup, text, effect and end panel templates,
// the run store, the effect pools, the battle header's boxes and the run loot bar.
#include <filesystem>

namespace engine {
class Scene;
class Transform;
}  // namespace engine
struct BattleCanvas;
class Icons;

class EnemyContent {
public:
    static void Build(engine::Scene& scene, engine::Transform* gameRoot, const std::filesystem::path& dataDir,
                      const BattleCanvas& battleCanvas, Icons* icons);
};
