#pragma once
// Tints every material of a character with the hit colour for a moment on each hit.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

class FlashHitEffect : public engine::Component {
public:
    engine::Color _hitColor{1.0f, 0.5f, 0.5f, 1.0f};
    float _hitDuration = 0.075f;

    // Each renderer gets a material instance of its own, so the tint changes this character only.
    void Init(const std::vector<engine::Handle<engine::MeshRenderer>>& skinnedMeshRenderers);
    void Show();

    const std::vector<engine::MaterialRef>& Materials() const { return _materials; }

    void OnDestroy() override;

private:
    void SetColor(const engine::Color& color);

    std::vector<engine::Handle<engine::MeshRenderer>> _skinnedMeshRenderers;
    std::vector<engine::MaterialRef> _materials;
    engine::Disposable _disposable;
};
