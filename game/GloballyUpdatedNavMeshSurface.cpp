/*
 * Keeps a navigation mesh current and picks random points on it. A bake runs at once and also
 * raises a static flag, which the next Update clears before starting a refresh, so several
 * requests made before that Update merge into one. The random search uses neither the surface nor
 * the flag.
 */
#include "GloballyUpdatedNavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"

#include <glm/geometric.hpp>

void GloballyUpdatedNavMeshSurface::BuildNavMesh() {
    engine::NavMeshSurface* surface = m_Surface.Get();
    if (!surface) {
        engine::Log::Error("GloballyUpdatedNavMeshSurface.BuildNavMesh: the surface on \"{0}\" is not set.",
                           gameObject().Path());
        return;
    }
    surface->BuildNavMesh();
    s_NeedsNavMeshUpdate = true;
}

void GloballyUpdatedNavMeshSurface::RequestNavMeshUpdate() { s_NeedsNavMeshUpdate = true; }

void GloballyUpdatedNavMeshSurface::Update() {
    // Cleared before the surface is checked, so a missing surface logs one error per request
    // instead of one per frame.
    if (!s_NeedsNavMeshUpdate) return;
    s_NeedsNavMeshUpdate = false;
    engine::NavMeshSurface* surface = m_Surface.Get();
    if (!surface) {
        engine::Log::Error("GloballyUpdatedNavMeshSurface.Update: the surface on \"{0}\" is not set.",
                           gameObject().Path());
        return;
    }
    surface->UpdateNavMesh();
}

bool GloballyUpdatedNavMeshSurface::GetRandomNavMeshPoint(const glm::vec3& center, float range, glm::vec3& result,
                                                          float exclusionRadius) {
    constexpr int MaxTries = 20;
    for (int i = 0; i < MaxTries; ++i) {
        glm::vec3 d = engine::Random::InsideUnitSphere();
        float length = glm::length(d);
        // A vector too short to divide by becomes zero, which makes this try sample the centre
        // itself.
        d = length > 0.00001f ? d / length : glm::vec3(0.0f);
        // With range 10 and exclusionRadius 4 the draw covers 0 to 6 and s covers 4 to 10.
        float s = engine::Random::Range(0.0f, range - exclusionRadius) + exclusionRadius;
        engine::NavMeshHit hit;
        if (engine::NavMesh::SamplePosition(center + d * s, hit, 1.0f)) {
            result = hit.position;
            return true;
        }
    }
    result = glm::vec3(0.0f);
    return false;
}
