/*
 * Turns the particles of a ParticleSystem on the same object into quads in the interface draw
 * list. Play, Stop, Clear and Populate each fetch the component through System(), so without one
 * they do nothing.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/UIParticles.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/SpriteGenerator.h"
#include "engine/ui/UiDrawContext.h"

namespace engine::ui {

// The lookup has a side effect: it marks the system as drawn by the interface each time.
engine::ParticleSystem* UIParticles::System() const {
    auto* ps = GetComponent<engine::ParticleSystem>();
    if (ps) ps->drawnByInterface = true;
    return ps;
}

void UIParticles::Play() {
    if (auto* ps = System()) ps->Play();
}

void UIParticles::Stop() {
    if (auto* ps = System()) ps->Stop();
}

void UIParticles::Clear() {
    if (auto* ps = System()) ps->Clear();
}

void UIParticles::Populate(UiDrawContext& ctx) const {
    engine::ParticleSystem* ps = System();
    if (!ps || ps->Particles().empty()) return;
    SpriteRef dot = sprite ? sprite : SpriteGenerator::SoftDot(SpriteAtlas::Shared());
    bool world = ps->simulationSpace == engine::SimulationSpace::World;
    for (const engine::Particle& p : ps->Particles()) {
        // The context applies this object's matrix itself, so world positions are first brought
        // back to local space.
        glm::vec2 centre = world ? glm::vec2(transform().InverseTransformPoint(p.position)) : glm::vec2(p.position);
        float h = p.size * 0.5f;
        float a = glm::radians(p.rotation);
        // v is u turned by 90 degrees. Size 2 at rotation 0 gives u = (1, 0) and v = (0, 1), so
        // the corners lie one unit either side of the centre.
        glm::vec2 u(std::cos(a) * h, std::sin(a) * h), v(-u.y, u.x);
        glm::vec2 pts[4] = {centre - u - v, centre + u - v, centre + u + v, centre - u + v};
        glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        ctx.Fan(pts, uvs, 4, dot.get(), p.color * color);
    }
}

}  // namespace engine::ui
