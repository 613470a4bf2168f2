#pragma once
// Dresses the battle character in the meshes of the equipped clothing. A pair of limbs is driven
// together; the vest and the weapons change nothing.
#include <vector>

#include "Item/Item.h"
#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"

class Icons;
class Inventory;

class PlayerSkinViewer : public engine::Component {
public:
    using Renderers = std::vector<engine::Handle<engine::MeshRenderer>>;
    Renderers _head, _torso, _legs, _gloves, _boots;
    engine::Handle<Icons> _icons;

    void UpdateSkins(const Inventory& inventory);
    // Raises an argument-out-of-range error for an item type outside the enumeration.
    void UpdateSkin(const Item& item);

private:
    void UpdateMesh(Renderers& renderers, const Item& item, ItemType type);
};
