#pragma once
// Small builders the character templates share: named children on their parent's layer, primitive
// parts, and the non-draggable bars of the health displays.
#include <glm/vec3.hpp>

#include "engine/core/Scene.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Slider.h"

namespace TemplateParts {

// The layer of that name, or the fallback when the layer table lacks it.
int Layer(const char* name, int fallback);
engine::GameObject* Child(engine::Scene& scene, const char* name, engine::Transform* parent,
                          glm::vec3 localPosition = glm::vec3(0.0f));
engine::MeshRenderer* Shape(engine::Scene& scene, const char* name, engine::Transform* parent,
                            engine::PrimitiveType type, glm::vec3 at, glm::vec3 size, engine::Color color);
// A stretched bar without a handle, full at start; the fill sits inset by that many units.
engine::ui::Slider* Bar(engine::Scene& scene, const char* name, engine::Transform* parent, engine::Color track,
                        engine::Color fill, float inset);

}  // namespace TemplateParts
