#pragma once
// Draws the particle system on the same object inside the interface: the system simulates in the
// object's local space (reference units), each particle a sprite quad.
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {
class ParticleSystem;
}

namespace engine::ui {

class UIParticles : public Graphic {
public:
    UIParticles() { raycastTarget = false; }
    SpriteRef sprite;  // null: a soft round dot

    engine::ParticleSystem* System() const;
    void Play();
    void Stop();
    void Clear();

    void Populate(UiDrawContext& context) const override;
};

}  // namespace engine::ui
