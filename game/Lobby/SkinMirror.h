#pragma once
// Gives the other one of a pair (left glove, left boot, left leg) the look of the dressed one.
#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"

class SkinMirror : public engine::Component {
public:
    engine::Handle<engine::MeshRenderer> source;

    void LateUpdate() override {
        auto* own = GetComponent<engine::MeshRenderer>();
        engine::MeshRenderer* from = source.Get();
        if (!own || !from) return;
        if (own->GetMesh() != from->GetMesh()) own->SetMesh(from->GetMesh());
        if (own->Enabled() != from->Enabled()) own->SetEnabled(from->Enabled());
    }
};
