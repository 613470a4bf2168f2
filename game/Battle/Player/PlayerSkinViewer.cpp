/*
 * Asks the inventory for the five clothing items, picks the renderer list that belongs to each
 * item's type and gives one looked-up mesh to the whole list.
 */
#include "Battle/Player/PlayerSkinViewer.h"

#include "Lobby/Inventory.h"
#include "ScriptableObject/Icons.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"

void PlayerSkinViewer::UpdateSkins(const Inventory& inventory) {
    for (ItemType type : {ItemType::Head, ItemType::Torso, ItemType::Legs, ItemType::Gloves, ItemType::Boots})
        UpdateSkin(inventory.GetItem(type));
}

void PlayerSkinViewer::UpdateSkin(const Item& item) {
    int type = int(item.Type);
    // The switch below thus sees valid types alone; its default is for those without a clothing
    // mesh.
    if (type < 0 || type >= ItemTypeCount) {
        engine::Log::Error("PlayerSkinViewer.UpdateSkin.type - ArgumentOutOfRangeException");
        throw engine::ArgumentOutOfRange("type");
    }
    switch (item.Type) {
        case ItemType::Head: UpdateMesh(_head, item, item.Type); break;
        case ItemType::Torso: UpdateMesh(_torso, item, item.Type); break;
        case ItemType::Legs: UpdateMesh(_legs, item, item.Type); break;
        case ItemType::Gloves: UpdateMesh(_gloves, item, item.Type); break;
        case ItemType::Boots: UpdateMesh(_boots, item, item.Type); break;
        default: break;
    }
}

void PlayerSkinViewer::UpdateMesh(Renderers& renderers, const Item& item, ItemType type) {
    // Stays empty when there are no icons, and the empty mesh is still assigned.
    engine::MeshRef mesh;
    if (const Icons* icons = _icons.Get()) mesh = icons->GetItemMesh(type, item.SkinId);
    for (auto& h : renderers) {
        engine::MeshRenderer* r = h.Get();
        if (!r) continue;
        // Skin id 0 is a real skin; a negative id means nothing is worn and hides the renderer.
        r->SetEnabled(item.SkinId >= 0);
        r->SetMesh(mesh);
    }
}
