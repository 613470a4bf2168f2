/*
 * Runs the opening from the trigger to the end event. Show enables the canvas, tints the particles
 * and fires the animator's trigger; the clip then calls back through OnAnimationEvent to start
 * each effect and finally to raise OnEnded. HidePopup turns the canvas off and stops the effects.
 */
#include "Lobby/Chest/LootBoxAnimation.h"

#include "ScriptableObject/Icons.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

const int LootBoxAnimation::Open = engine::Animator::StringToHash("Open");

// OnEnded can be raised before this returns, when there is no clip to play. Listeners must be
// subscribed, and any state they read must be set, before the call.
void LootBoxAnimation::Show(Rarity rarity) {
    if (engine::ui::Canvas* canvas = _canvas.Get()) canvas->SetEnabled(true);
    SetGlow(rarity);
    engine::Animator* animator = _animator.Get();
    if (!animator || !animator->RuntimeAnimatorController()) {
        // Without the clip its end never comes; the paid key must still give its item.
        engine::Log::Error("LootBoxAnimation.Show: the loot box has no opening clip; the opening ends at once.");
        AnimationEnded();
        return;
    }
    animator->SetTrigger(Open);
}

void LootBoxAnimation::HidePopup() {
    if (engine::ui::Canvas* canvas = _canvas.Get()) canvas->SetEnabled(false);
    StopAllEfx();
}

// Runs before the trigger so the effects start in the right colour. Without icons the particles
// keep the colours they had.
void LootBoxAnimation::SetGlow(Rarity rarity) {
    if (!_icons) return;
    engine::Color colour = _icons->GetRarityColorBright(rarity);
    if (engine::ParticleSystem* glow = _glowRaysParticle.Get()) glow->startColor = engine::Gradient(colour);
    // The light rays keep their own transparency.
    for (engine::ParticleSystem* rays : {_lightRaysParticle.Get(), _lightRaysGlowParticle.Get()}) {
        if (!rays) continue;
        // Only the alpha at the start of the gradient is kept, and the gradient becomes a single
        // colour. As that alpha is written back, it survives any number of openings.
        float alpha = rays->startColor.Evaluate(0.0f).a;
        rays->startColor = engine::Gradient(engine::Color(colour.r, colour.g, colour.b, alpha));
    }
}

void LootBoxAnimation::StopAllEfx() {
    for (engine::ParticleSystem* ps : {_glowRaysParticle.Get(), _dropParticle.Get(), _lightRaysParticle.Get()})
        if (ps) ps->Stop();
}

void LootBoxAnimation::PlayGlowEfx() {
    if (engine::ParticleSystem* ps = _glowRaysParticle.Get()) ps->Play();
}
void LootBoxAnimation::PlayDropEfx() {
    if (engine::ParticleSystem* ps = _dropParticle.Get()) ps->Play();
}
void LootBoxAnimation::PlayLightRaysEfx() {
    if (engine::ParticleSystem* ps = _lightRaysParticle.Get()) ps->Play();
}
void LootBoxAnimation::AnimationEnded() { OnEnded.Invoke(); }

// Names must match the clip's events exactly; others are ignored, such as the sound events handled
// by LootBoxSound.
void LootBoxAnimation::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.name == "PlayGlowEfx")
        PlayGlowEfx();
    else if (event.name == "PlayDropEfx")
        PlayDropEfx();
    else if (event.name == "PlayLightRaysEfx")
        PlayLightRaysEfx();
    else if (event.name == "AnimationEnded")
        AnimationEnded();
}
