#pragma once
// Value types shared by the physics world and the physics components. No Bullet types here:
// game code sees only these.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

enum class RigidbodyInterpolation { None = 0, Interpolate = 1, Extrapolate = 2 };

enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };

// Axes a body may not move or turn along, as bit flags.
enum RigidbodyConstraints : uint32_t {
    RigidbodyConstraintsNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { Collide, Ignore };

enum class MotionType { Static, Kinematic, Dynamic };

// An indexed triangle list in the shape's own space; shared between colliders and the nav bake.
struct TriangleMesh {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    size_t TriangleCount() const { return indices.size() / 3; }
};

enum class ShapeType { Box, Sphere, Capsule, Mesh };

// One collision shape in world units (scale already applied).
struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    glm::vec3 halfExtents{0.5f};       // box
    float radius = 0.5f;               // sphere, capsule
    float height = 2.0f;               // capsule, total including the caps
    int direction = 1;                 // capsule axis: 0 = x, 1 = y, 2 = z
    std::shared_ptr<const TriangleMesh> mesh;  // mesh
    glm::vec3 meshScale{1.0f};         // mesh
    bool convex = false;               // mesh: use its convex hull (needed on moving bodies)
};

using PhysicsObjectId = uint32_t;  // 0 = none
using PhysicsShapeId = uint32_t;   // 0 = none; unique within a world, grows with creation
using PhysicsJointId = uint32_t;   // 0 = none

struct ContactPointData {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // points from the second shape toward the first
    float separation = 0.0f;
};

struct RaycastHitData {
    PhysicsShapeId shape = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

enum class ContactPhase { Enter, Stay, Exit };

// A change of a touching pair, gathered after a step. `a` < `b` by shape id.
struct ContactEventData {
    ContactPhase phase = ContactPhase::Enter;
    bool trigger = false;
    PhysicsShapeId a = 0;
    PhysicsShapeId b = 0;
    glm::vec3 relativeVelocity{0.0f};  // velocity of a relative to b
    std::vector<ContactPointData> points;  // collision enter only; normals point from b toward a
};

}  // namespace engine
