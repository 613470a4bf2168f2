#pragma once
// The loot-box popup: the opening clip, tinted in the new item's rarity colour, with its effects.
// The clip's animation events reach it by name; AnimationEnded raises OnEnded.
#include "Item/Rarity.h"
#include "engine/anim/Animator.h"
#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"

class Icons;

class LootBoxAnimation : public engine::Component, public engine::IAnimationEventReceiver {
public:
    // Scene data.
    engine::Handle<engine::ui::Canvas> _canvas;
    engine::Handle<engine::Animator> _animator;
    engine::Handle<engine::ParticleSystem> _dropParticle, _lightRaysParticle, _lightRaysGlowParticle, _glowRaysParticle;
    engine::Handle<Icons> _icons;

    // Animator parameter id of the trigger "Open".
    static const int Open;
    engine::Event<> OnEnded;

    void Show(Rarity rarity);
    void HidePopup();

    void PlayGlowEfx();
    void PlayDropEfx();
    void PlayLightRaysEfx();
    void AnimationEnded();

    void OnAnimationEvent(const engine::AnimationEvent& event) override;

private:
    void SetGlow(Rarity rarity);
    void StopAllEfx();
};
