#pragma once
// Queries over the navigation mesh of the current scene.
#include "engine/nav/NavMeshTypes.h"

namespace engine {

class NavMesh {
public:
    static bool HasData();
    static bool SamplePosition(const glm::vec3& point, NavMeshHit& hit, float maxDistance);
    static bool CalculatePath(const glm::vec3& start, const glm::vec3& end, NavMeshPath& path);
    static bool FindRandomPointInRing(const glm::vec3& center, float minRadius, float maxRadius, glm::vec3& result,
                                      int maxTries = 30);
};

}  // namespace engine
