#pragma once
// A polyline of N points in world or local space, with a width and a colour gradient along it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Gradient.h"

namespace engine {

class LineRenderer : public Component {
public:
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Gradient colorGradient;

    void SetPositionCount(int count);
    int PositionCount() const { return int(_points.size()); }
    // Out-of-range indices are logged and ignored.
    void SetPosition(int index, const glm::vec3& p);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::vector<glm::vec3> points) { _points = std::move(points); }
    const std::vector<glm::vec3>& Positions() const { return _points; }
    void SetColors(const Color& start, const Color& end) { colorGradient = Gradient(start, end); }
    void SetWidth(float start, float end) { startWidth = start; endWidth = end; }

    // The points in world space, ready to draw.
    std::vector<glm::vec3> WorldPoints() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<glm::vec3> _points;
};

}  // namespace engine
