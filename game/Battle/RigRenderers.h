#pragma once
// Gives every part of a character rig a renderer drawing its primitive in the part's colour.
// The colour sits in the mesh, so a material tint (the hit flash) multiplies it.
#include <vector>

#include "engine/anim/CharacterRig.h"
#include "engine/render/MeshRenderer.h"

class RigRenderers {
public:
    // One renderer per part, in the rig's part order.
    static std::vector<engine::Handle<engine::MeshRenderer>> Add(engine::CharacterRig& rig);
    // The mesh of one part: its primitive sized and placed in the part's own space.
    static engine::MeshRef PartMesh(const engine::RigPart& part);
};
