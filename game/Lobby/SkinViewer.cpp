/*
 * Dresses the lobby character in two different ways. Clothing swaps the mesh on one of five
 * renderers that already exist, chosen by item type, so no object is created or destroyed. A
 * weapon is a whole model instantiated under the hand slot, and the previous type and id decide
 * whether the model in place can stay. UpdateWeapon also hands the prefab's animation to the
 * animator, so the arms match what is held.
 */
#include "Lobby/SkinViewer.h"

#include <glm/gtc/quaternion.hpp>

#include "Lobby/SkinViewerAnimator.h"
#include "ScriptableObject/Icons.h"
#include "ScriptableObject/WeaponPrefabs.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

void SkinViewer::UpdateSkin(const Item& item, Icons* icons) {
    engine::Handle<engine::MeshRenderer>* renderer = nullptr;
    switch (item.Type) {
        case ItemType::Head: renderer = &_head; break;
        case ItemType::Torso: renderer = &_torso; break;
        case ItemType::Legs: renderer = &_legs; break;
        case ItemType::Gloves: renderer = &_gloves; break;
        case ItemType::Boots: renderer = &_boots; break;
        case ItemType::Vest:
        case ItemType::Pistol:
        case ItemType::Shotgun:
        case ItemType::Rifle:
        case ItemType::Grenade: return;
        default:
            engine::Log::Error("SkinViewer.UpdateSkin.type - ArgumentOutOfRangeException");
            throw engine::ArgumentOutOfRange("type");
    }
    engine::MeshRenderer* r = renderer->Get();
    if (!r) return;
    // Id 0 is still a visible look for clothing and only a negative id hides the part, whereas
    // UpdateWeapon builds nothing for 0.
    r->SetEnabled(item.SkinId >= 0);
    if (icons) r->SetMesh(icons->GetItemMesh(item.Type, item.SkinId));
}

void SkinViewer::UpdateWeapon(const Item& item) {
    // Recorded before the early returns, so Weapon() can name an item that has no model.
    _lastWeapon = item;
    if (item.SkinId <= 0) return;
    if (engine::GameObject* shown = _weapon.Get()) {
        // Tested only while a model is alive, so the same weapon is built again once its model is
        // gone.
        if (_previousWeaponType == item.Type && _previousId == item.SkinId) return;
        GetScene().Destroy(shown);
        _weapon = {};
    }
    _previousWeaponType = item.Type;
    _previousId = item.SkinId;
    const WeaponPrefab* prefab = _weaponPrefabs ? _weaponPrefabs->Get(item) : nullptr;
    if (!prefab) return;
    engine::GameObject* slot = _rootWeaponSlot.Get();
    engine::GameObject* model = GetScene().Instantiate(prefab->empty, slot ? &slot->transform() : &transform());
    if (model) {
        // The models point along +z; held in the hand they point down the arm.
        model->transform().SetLocalRotation(glm::quat(glm::radians(glm::vec3(90.0f, 0.0f, 0.0f))));
        model->SetLayerRecursively(slot ? slot->Layer() : gameObject().Layer());
        _weapon = model;
    }
    if (SkinViewerAnimator* animation = _animation.Get()) animation->SetWeaponAnimation(prefab->animation);
}

engine::GameObject* SkinViewer::WeaponModel() const { return _weapon.Get(); }
