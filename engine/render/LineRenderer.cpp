/*
 * Stores the points of a line and hands out a world-space copy for drawing. Setters change the
 * stored points only; WorldPoints applies the transform and the closing point afresh on each call.
 * The component is in the registry between OnEnable and OnDisable.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ComponentRegistry.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) {
        Log::Warning("LineRenderer.SetPositionCount: count {0} is negative, using 0.", count);
        count = 0;
    }
    // Growing keeps the existing points and puts the new ones at the origin; shrinking drops the
    // tail.
    _points.resize(size_t(count), glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index < 0 || index >= int(_points.size())) {
        Log::Warning("LineRenderer.SetPosition: index {0} is outside 0..{1}.", index, int(_points.size()) - 1);
        return;
    }
    _points[size_t(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= int(_points.size())) return glm::vec3(0.0f);
    return _points[size_t(index)];
}

void LineRenderer::OnEnable() { ComponentRegistry<LineRenderer>::Add(this); }
void LineRenderer::OnDisable() { ComponentRegistry<LineRenderer>::Remove(this); }

std::vector<glm::vec3> LineRenderer::WorldPoints() const {
    std::vector<glm::vec3> out = _points;
    if (!useWorldSpace)
        for (auto& p : out) p = transform().TransformPoint(p);
    // Closing repeats the already transformed first point: 3 points become 4, while 2 stay 2.
    if (loop && out.size() > 2) out.push_back(out.front());
    return out;
}

}  // namespace engine
