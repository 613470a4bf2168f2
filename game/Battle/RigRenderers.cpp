/*
 * Turns the parts of a character rig into drawable primitives, one composed mesh and white
 * material on each part's own object.
 */
#include "Battle/RigRenderers.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

engine::MeshRef RigRenderers::PartMesh(const engine::RigPart& part) {
    engine::Mesh::Part piece;
    glm::vec3 scale = part.size;
    switch (part.shape) {
        case engine::RigShape::Box: piece.type = engine::PrimitiveType::Box; break;
        case engine::RigShape::Sphere: piece.type = engine::PrimitiveType::Sphere; break;
        case engine::RigShape::Capsule:
            piece.type = engine::PrimitiveType::Capsule;
            // A capsule part 1.8 high gets a y scale of 0.9.
            scale.y *= 0.5f;  // the unit capsule is two high
            break;
    }
    // The scale applies before the move, so the size does not stretch the centre offset.
    piece.transform = glm::scale(glm::translate(glm::mat4(1.0f), part.center), scale);
    piece.color = part.color;
    return engine::Mesh::Compose(part.name, {piece});
}

std::vector<engine::Handle<engine::MeshRenderer>> RigRenderers::Add(engine::CharacterRig& rig) {
    std::vector<engine::Handle<engine::MeshRenderer>> out;
    for (const engine::RigPart& part : rig.Parts()) {
        engine::GameObject* go = part.object.Get();
        // A part without a live object is skipped, which shifts the later renderers' indices
        // against Parts().
        if (!go) continue;
        out.emplace_back(go->AddComponent<engine::MeshRenderer>(PartMesh(part), engine::MakeMaterial(engine::Colors::White)));
    }
    return out;
}
