#include "engine/core/GameObject.h"
#include "engine/ui/UIParticles.h"

#include "engine/render/ParticleSystem.h"

namespace engine::ui {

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

}  // namespace engine::ui

namespace engine::ui {
void UIParticles::Populate(UiDrawContext&) const {}
}  // namespace engine::ui
