#pragma once
// Bakes a navigation mesh from a world-space triangle soup with Recast.
#include "engine/nav/NavMeshTypes.h"

#include <memory>
#include <string>

namespace engine {

class NavMeshData;

class NavMeshBuilder {
public:
    // Null with a reason in `error` on empty or degenerate input or when nothing is walkable.
    static std::shared_ptr<NavMeshData> Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings,
                                              std::string& error);
};

}  // namespace engine
