/*
 * Forwards navigation queries to the current scene's mesh, which is looked up on each call, so a
 * change of scene or mesh is picked up at once. Results are reset first and the answer is false
 * when there is no mesh.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavScene.h"

namespace engine {
namespace {
// The pointer is borrowed from the NavScene: use it at once, do not keep it.
const NavMeshData* CurrentMesh() {
    NavScene* nav = NavScene::Current();
    return nav ? nav->Mesh().get() : nullptr;
}
}  // namespace

bool NavMesh::HasData() { return CurrentMesh() != nullptr; }

bool NavMesh::SamplePosition(const glm::vec3& point, NavMeshHit& hit, float maxDistance) {
    hit = NavMeshHit{};
    const NavMeshData* mesh = CurrentMesh();
    return mesh && mesh->SamplePosition(point, maxDistance, hit);
}

bool NavMesh::CalculatePath(const glm::vec3& start, const glm::vec3& end, NavMeshPath& path) {
    path.Clear();
    const NavMeshData* mesh = CurrentMesh();
    return mesh && mesh->CalculatePath(start, end, path);
}

bool NavMesh::FindRandomPointInRing(const glm::vec3& center, float minRadius, float maxRadius, glm::vec3& result,
                                    int maxTries) {
    result = glm::vec3(0.0f);
    const NavMeshData* mesh = CurrentMesh();
    return mesh && mesh->FindRandomPointInRing(center, minRadius, maxRadius, result, maxTries);
}

}  // namespace engine
