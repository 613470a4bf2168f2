#pragma once
// Surface description shared by renderers. A renderer can override the colour for itself alone
// (MeshRenderer::SetColor), so a hit tint never touches the shared material.
#include <memory>
#include <string>

#include "engine/render/Color.h"

namespace engine {

enum class BlendMode { Opaque, Transparent, Additive };

struct Material {
    std::string name;
    Color color{1.0f};
    Color emission{0.0f, 0.0f, 0.0f, 0.0f};
    BlendMode blend = BlendMode::Opaque;
    bool unlit = false;
    bool doubleSided = false;

    bool IsTransparent() const { return blend != BlendMode::Opaque; }
};

using MaterialRef = std::shared_ptr<Material>;

inline MaterialRef MakeMaterial(const Color& color, BlendMode blend = BlendMode::Opaque, std::string name = {}) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    m->blend = blend;
    return m;
}

}  // namespace engine
