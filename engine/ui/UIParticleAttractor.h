#pragma once
// Pulls the particles of a particle system to a target widget and reports each arrival through
// onAttracted (one call per particle). A particle starts flying after `delay` seconds of its life
// and reaches the target in `duration` seconds on an eased path; it is removed when it arrives.
#include "engine/core/Event.h"
#include "engine/core/Component.h"

namespace engine {
class ParticleSystem;
}

namespace engine::ui {

class RectTransform;

class UIParticleAttractor : public Component {
public:
    Event<> onAttracted;

    float delay = 0.4f;
    float duration = 0.6f;

    void SetParticleSystem(engine::ParticleSystem* system);
    engine::ParticleSystem* GetParticleSystem() const;
    void SetTarget(RectTransform* target);
    RectTransform* Target() const;

    void LateUpdate() override;

private:
    Handle<engine::ParticleSystem> _system;
    Handle<RectTransform> _target;
};

}  // namespace engine::ui
