#pragma once
// The navigation of one scene: the mesh in use and the agents walking it. Agents step once per
// fixed step, before the physics world.
#include "engine/core/Scene.h"

#include <memory>
#include <vector>

namespace engine {

class NavMeshData;
class NavMeshAgent;

class NavScene : public SceneService {
public:
    explicit NavScene(Scene& scene);
    ~NavScene() override;

    static NavScene& Of(Scene& scene);
    static NavScene* Current();

    const std::shared_ptr<const NavMeshData>& Mesh() const { return _mesh; }
    // Agents on the old mesh are placed on the new one where they stand and replan.
    void SetMesh(std::shared_ptr<const NavMeshData> mesh);

    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    void Step(float dt);

private:
    Scene& _scene;
    std::shared_ptr<const NavMeshData> _mesh;
    std::vector<NavMeshAgent*> _agents;  // by registration order
    HookId _hook;
};

}  // namespace engine
