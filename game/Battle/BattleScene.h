#pragma once
// The battle's part of the game scene: the weapon and bullet templates, the animator list and the
// objects under Game/Battle.
#include <filesystem>

namespace engine {
class Scene;
class Transform;
}  // namespace engine

class BattleScene {
public:
    static void Build(engine::Scene& scene, engine::Transform* gameRoot, const std::filesystem::path& dataDir);
};
