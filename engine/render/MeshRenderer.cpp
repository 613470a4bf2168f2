#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

MeshRenderer::MeshRenderer(PrimitiveType type, const Color& color)
    : _mesh(Mesh::Primitive(type)), _material(MakeMaterial(color)) {}

MeshRenderer::MeshRenderer(MeshRef mesh, MaterialRef material) : _mesh(std::move(mesh)) {
    SetMaterial(std::move(material));
}

void MeshRenderer::SetMaterial(MaterialRef material) {
    _material = material ? std::move(material) : MakeMaterial(Colors::White);
}

Color MeshRenderer::GetColor() const {
    if (_colorOverride) return *_colorOverride;
    return _material ? _material->color : Colors::White;
}

glm::mat4 MeshRenderer::ModelMatrix() const { return transform().LocalToWorld() * _localMatrix; }

bool MeshRenderer::IsVisible() const { return _mesh && !IsDestroyed() && IsActiveAndEnabled(); }

}  // namespace engine
