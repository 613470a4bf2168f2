#pragma once
#include "engine/render/Mesh.h"
#include "engine/ui/Sprite.h"

// One skin of an armour item type: its icon and the mesh of the body part.
struct SkinPart {
    engine::ui::SpriteRef sprite;
    engine::MeshRef mesh;
};
