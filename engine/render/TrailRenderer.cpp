/*
 * Keeps a time-limited list of positions, oldest first, sampled in LateUpdate while the component
 * is enabled.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ComponentRegistry.h"

namespace engine {

void TrailRenderer::Sample(double now) {
    // Expiry comes before the emitting test, so a trail that stopped emitting still shrinks away.
    std::erase_if(_points, [&](const Point& p) { return now - p.time > double(time); });
    if (!_emitting) return;
    glm::vec3 pos = transform().Position();
    if (!_points.empty() && glm::distance(_points.back().position, pos) < minVertexDistance) {
        return;
    }
    _points.push_back({pos, now});
}

void TrailRenderer::OnEnable() {
    // Old points would join the previous place to the new one.
    _points.clear();
    ComponentRegistry<TrailRenderer>::Add(this);
}

void TrailRenderer::OnDisable() { ComponentRegistry<TrailRenderer>::Remove(this); }

void TrailRenderer::LateUpdate() { Sample(Time::GameTime()); }

}  // namespace engine
