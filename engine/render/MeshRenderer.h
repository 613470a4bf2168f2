#pragma once
// Draws a mesh at its object's transform with a material. Enabled/disabled through the component's
// enabled flag; SetColor overrides the material colour for this renderer only (hit tints).
#include <optional>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(PrimitiveType type, const Color& color);
    MeshRenderer(MeshRef mesh, MaterialRef material);

    void SetMesh(MeshRef mesh) { _mesh = std::move(mesh); }
    void SetPrimitive(PrimitiveType type) { _mesh = Mesh::Primitive(type); }
    const MeshRef& GetMesh() const { return _mesh; }

    // The shared material; renderers made without one get a white opaque material of their own.
    void SetMaterial(MaterialRef material);
    const MaterialRef& GetMaterial() const { return _material; }

    // Per-renderer colour property; wins over the material's colour until cleared.
    void SetColor(const Color& c) { _colorOverride = c; }
    void ClearColor() { _colorOverride.reset(); }
    bool HasColorOverride() const { return _colorOverride.has_value(); }
    // The colour this renderer draws with.
    Color GetColor() const;

    // Extra placement relative to the object's transform (a limb's mesh offset within its bone).
    void SetLocalMatrix(const glm::mat4& m) { _localMatrix = m; }
    const glm::mat4& LocalMatrix() const { return _localMatrix; }

    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool on) { _castShadows = on; }

    glm::mat4 ModelMatrix() const;

    void OnEnable() override;
    void OnDisable() override;
    // Visible: enabled, object active, a mesh set.
    bool IsVisible() const;

private:
    MeshRef _mesh;
    MaterialRef _material;
    std::optional<Color> _colorOverride;
    glm::mat4 _localMatrix{1.0f};
    bool _castShadows = true;
};

}  // namespace engine
