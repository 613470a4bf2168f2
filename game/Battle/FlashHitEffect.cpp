/*
 * Init gives each live renderer its own material, Show tints those materials, and a timer stream
 * turns them white again after _hitDuration.
 */
#include "Battle/FlashHitEffect.h"

#include "engine/core/FrameStreams.h"
#include "engine/core/Time.h"

void FlashHitEffect::Init(const std::vector<engine::Handle<engine::MeshRenderer>>& skinnedMeshRenderers) {
    _skinnedMeshRenderers = skinnedMeshRenderers;
    _materials.clear();
    for (auto& h : _skinnedMeshRenderers) {
        engine::MeshRenderer* r = h.Get();
        if (!r) continue;
        // Copies the renderer's material, or makes a white one if it has none; the same pointer is
        // kept in _materials for SetColor to reach.
        auto own = r->GetMaterial() ? std::make_shared<engine::Material>(*r->GetMaterial())
                                    : engine::MakeMaterial(engine::Colors::White);
        r->SetMaterial(own);
        _materials.push_back(own);
    }
}

void FlashHitEffect::SetColor(const engine::Color& color) {
    for (auto& m : _materials) m->color = color;
}

void FlashHitEffect::Show() {
    // Ends the timer of an earlier hit, which would otherwise cut this flash short: with hits at 0
    // and 0.05 s, the tint would go at 0.075 instead of 0.125.
    _disposable.Dispose();
    SetColor(_hitColor);
    // A timer at the frame's timer point, as Observable::Timer's, made as one stream: a hit
    // flashes every time it lands.
    engine::Handle<FlashHitEffect> self(this);
    const double due = engine::Time::GameTime() + double(_hitDuration);
    _disposable = engine::FrameStreams::Subscribe(
        engine::FramePhase::Timers,
        [self, due] {
            // True keeps the stream running for another frame; the epsilon lets a frame that falls
            // a rounding error short of the due time count.
            if (engine::Time::GameTime() + engine::Time::Epsilon < due) return true;
            if (FlashHitEffect* e = self.Get()) e->SetColor(engine::Colors::White);
            return false;
        },
        "FlashHitEffect.Show");
    _disposable.AddTo(*this);
}

void FlashHitEffect::OnDestroy() { _disposable.Dispose(); }
