#pragma once
// Bakes the battle scene's navigation mesh when a sub-area has been built, refreshes it in the
// background when asked, and offers random reachable points in a ring for the bosses.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMeshSurface.h"

#include <glm/vec3.hpp>

class GloballyUpdatedNavMeshSurface : public engine::Component {
public:
    engine::Handle<engine::NavMeshSurface> m_Surface;  // editor-set
    static inline bool s_NeedsNavMeshUpdate = false;

    // Bakes at once from the scene's current geometry, then asks for a refresh next frame.
    void BuildNavMesh();
    static void RequestNavMeshUpdate();
    // Up to 20 tries: a random direction in space, a distance in [exclusionRadius, range], and the
    // nearest mesh point within 1 unit of that spot. Without one: the origin and false.
    static bool GetRandomNavMeshPoint(const glm::vec3& center, float range, glm::vec3& result, float exclusionRadius);

    void Update() override;
};
