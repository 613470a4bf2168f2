/*
 * Stores a shared mesh and a convex flag and calls ShapeChanged when they are set; BuildShape
 * passes the scale beside the mesh instead of baking it in.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>

namespace engine {

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
    _mesh = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (_convex == convex) return;
    _convex = convex;
    ShapeChanged();
}

ShapeDesc MeshCollider::BuildShape(const glm::vec3& lossyScale) const {
    ShapeDesc d;
    d.type = ShapeType::Mesh;
    d.mesh = _mesh;
    d.meshScale = lossyScale;
    d.convex = _convex;
    return d;
}

}  // namespace engine
