/*
 * Moves particles from where they are to a widget each LateUpdate, then removes and reports those
 * that arrived. A particle's attractAge and attractStart hold its flight state, and its own age
 * drives the progress.
 */
#include "engine/ui/UIParticleAttractor.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void UIParticleAttractor::SetParticleSystem(engine::ParticleSystem* system) { _system = system; }
engine::ParticleSystem* UIParticleAttractor::GetParticleSystem() const { return _system.Get(); }
void UIParticleAttractor::SetTarget(RectTransform* target) { _target = target; }
RectTransform* UIParticleAttractor::Target() const { return _target.Get(); }

void UIParticleAttractor::LateUpdate() {
    engine::ParticleSystem* ps = _system.Get();
    RectTransform* target = _target.Get();
    if (!ps || !target) return;
    // The target's centre in the particle system's simulation space.
    glm::vec3 targetWorld = target->transform().TransformPoint(glm::vec3(target->GetRect().Center(), 0.0f));
    // Recomputed on every call, so flights follow a moving target.
    glm::vec3 goal = ps->simulationSpace == engine::SimulationSpace::World ? targetWorld
                                                                           : ps->transform().InverseTransformPoint(targetWorld);
    int arrived = 0;
    auto& particles = ps->Particles();
    // Keeps the division below valid for a zero duration.
    float flight = std::max(duration, 1e-3f);
    for (auto& p : particles) {
        // A negative attractAge marks a particle that is not flying yet.
        if (p.attractAge < 0.0f) {
            if (p.age < delay) continue;
            p.attractAge = p.age;
            p.attractStart = p.position;
            // Keep the particle alive long enough to arrive.
            p.lifetime = std::max(p.lifetime, p.age + flight + 1.0f);
        }
        float t = std::clamp((p.age - p.attractAge) / flight, 0.0f, 1.0f);
        // Smooth start and stop: t 0.25 gives about 0.16.
        float eased = t * t * (3.0f - 2.0f * t);
        p.position = p.attractStart + (goal - p.attractStart) * eased;
        if (t >= 1.0f) {
            p.age = p.lifetime;  // removed below
            ++arrived;
        }
    }
    if (arrived == 0) return;
    std::erase_if(particles, [](const engine::Particle& p) { return p.attractAge >= 0.0f && p.age >= p.lifetime; });
    // Listeners run after the loop and the removal, so they cannot disturb the iteration over the
    // particles.
    for (int i = 0; i < arrived; ++i) onAttracted.Invoke();
}

}  // namespace engine::ui
