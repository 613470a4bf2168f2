#include "Battle/FlashHitEffect.h"

#include "engine/core/Observable.h"

void FlashHitEffect::Init(const std::vector<engine::Handle<engine::MeshRenderer>>& skinnedMeshRenderers) {
    _skinnedMeshRenderers = skinnedMeshRenderers;
    _materials.clear();
    for (auto& h : _skinnedMeshRenderers) {
        engine::MeshRenderer* r = h.Get();
        if (!r) continue;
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
    _disposable.Dispose();
    SetColor(_hitColor);
    engine::Handle<FlashHitEffect> self(this);
    _disposable = engine::Observable::Timer(_hitDuration).Subscribe([self](int64_t) {
        if (FlashHitEffect* e = self.Get()) e->SetColor(engine::Colors::White);
    });
    _disposable.AddTo(*this);
}

void FlashHitEffect::OnDestroy() { _disposable.Dispose(); }
