#pragma once
// Leaves a fading ribbon behind its moving object: a point is recorded each frame while emitting,
// and points older than `time` drop off.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Gradient.h"

namespace engine {

class TrailRenderer : public Component {
public:
    float time = 0.3f;
    float startWidth = 0.1f;
    float endWidth = 0.0f;
    float minVertexDistance = 0.05f;
    Gradient colorGradient;

    bool Emitting() const { return _emitting; }
    void SetEmitting(bool on) { _emitting = on; }
    void Clear() { _points.clear(); }

    struct Point {
        glm::vec3 position;
        double time;
    };
    const std::vector<Point>& Points() const { return _points; }
    // Records the current position (when it moved far enough) and drops expired points.
    void Sample(double now);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    std::vector<Point> _points;
    bool _emitting = true;
};

}  // namespace engine
