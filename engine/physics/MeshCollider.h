#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A triangle mesh; on a moving (non-kinematic) body it collides as its convex hull.
class MeshCollider : public Collider {
public:
    const std::shared_ptr<const TriangleMesh>& Mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const TriangleMesh> mesh);
    bool Convex() const { return _convex; }
    void SetConvex(bool convex);
    ShapeDesc BuildShape(const glm::vec3& lossyScale) const override;

private:
    std::shared_ptr<const TriangleMesh> _mesh;
    bool _convex = false;
};

}  // namespace engine
