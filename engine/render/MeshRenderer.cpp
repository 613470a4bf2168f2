/*
 * Pairs a mesh with a material on a component and works out the colour, matrix and visibility on
 * request. The registry lists the renderer between OnEnable and OnDisable.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/ComponentRegistry.h"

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
    // A default-constructed renderer has no material until SetMaterial is called, hence the white
    // fallback.
    return _material ? _material->color : Colors::White;
}

// The local matrix applies first, in the object's own space.
glm::mat4 MeshRenderer::ModelMatrix() const { return transform().LocalToWorld() * _localMatrix; }

void MeshRenderer::OnEnable() { ComponentRegistry<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { ComponentRegistry<MeshRenderer>::Remove(this); }

bool MeshRenderer::IsVisible() const { return _mesh && !IsDestroyed() && IsActiveAndEnabled(); }

}  // namespace engine
