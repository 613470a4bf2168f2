#pragma once
// A component that adds walkable geometry of its own (a render mesh, say) to navigation bakes.
#include "engine/nav/NavMeshTypes.h"

namespace engine {

class INavMeshSource {
public:
    virtual ~INavMeshSource() = default;
    // Appends world-space triangles to the bake input.
    virtual void CollectNavMeshGeometry(NavMeshBuildInput& input) const = 0;
};

}  // namespace engine
