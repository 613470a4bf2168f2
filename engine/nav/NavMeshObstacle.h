#pragma once
// A solid that navigation bakes carve out: agents neither walk into it nor stand on it.
#include "engine/core/Component.h"
#include "engine/nav/NavMeshTypes.h"

namespace engine {

class NavMeshObstacle : public Component {
public:
    enum class Shape { Box, Capsule };

    Shape shape = Shape::Box;
    glm::vec3 center{0.0f};  // in the object's own space
    glm::vec3 size{1.0f};    // box
    float radius = 0.5f;     // capsule, upright
    float height = 2.0f;     // capsule
    bool carving = true;

    // The carved volume in world space.
    NavObstacleVolume Volume() const;
};

}  // namespace engine
