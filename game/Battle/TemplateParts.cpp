/*
 * Builds scene objects in code for character templates. Child is the base for plain objects, and
 * Shape adds a coloured mesh to one. Bar makes its own small UI tree: a track, an inset area in it
 * and the fill that the slider drives.
 */
#include "Battle/TemplateParts.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace ui = engine::ui;

namespace TemplateParts {

int Layer(const char* name, int fallback) {
    int layer = engine::PhysicsLayers::NameToLayer(name);
    // Layer 0 is a valid result and is kept; only a negative index takes the fallback.
    return layer >= 0 ? layer : fallback;
}

engine::GameObject* Child(engine::Scene& scene, const char* name, engine::Transform* parent, glm::vec3 localPosition) {
    engine::GameObject* go = scene.CreateGameObject(name, parent);
    // The layer is copied once, so the parent must already be on its final layer. The parent must
    // not be null.
    go->SetLayer(parent->gameObject().Layer());
    go->transform().SetLocalPosition(localPosition);
    return go;
}

engine::MeshRenderer* Shape(engine::Scene& scene, const char* name, engine::Transform* parent,
                            engine::PrimitiveType type, glm::vec3 at, glm::vec3 size, engine::Color color) {
    // The size goes into the mesh and not the transform, so objects hung below the shape are not
    // scaled with it.
    engine::Mesh::Part piece{type, glm::scale(glm::mat4(1.0f), size), color};
    return Child(scene, name, parent, at)
        ->AddComponent<engine::MeshRenderer>(engine::Mesh::Compose(name, {piece}),
                                             engine::MakeMaterial(engine::Colors::White));
}

ui::Slider* Bar(engine::Scene& scene, const char* name, engine::Transform* parent, engine::Color track,
                engine::Color fill, float inset) {
    engine::GameObject* go = scene.CreateGameObject(name, parent);
    go->AddComponent<ui::RectTransform>()->Stretch();
    auto* trackImage = go->AddComponent<ui::Image>();
    trackImage->color = track;
    trackImage->raycastTarget = false;
    auto* slider = go->AddComponent<ui::Slider>();
    slider->SetInteractable(false);
    engine::GameObject* area = scene.CreateGameObject("Fill Area", &go->transform());
    // The margin belongs to this area, so the fill can stretch over its whole parent.
    area->AddComponent<ui::RectTransform>()->Stretch(inset, inset, inset, inset);
    engine::GameObject* fillObject = scene.CreateGameObject("Fill", &area->transform());
    auto* fillRect = fillObject->AddComponent<ui::RectTransform>();
    fillRect->Stretch();
    auto* fillImage = fillObject->AddComponent<ui::Image>();
    fillImage->color = fill;
    fillImage->raycastTarget = false;
    slider->SetFillRect(fillRect);
    slider->SetValue(1.0f);
    return slider;
}

}  // namespace TemplateParts
