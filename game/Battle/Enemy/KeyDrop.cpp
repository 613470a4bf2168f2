/*
 * Shows a key model on an enemy that carries keys and spawns the collectible keys when Drop is
 * called. Init runs first, as it makes the model that Drop hides.
 */
#include "Battle/Enemy/KeyDrop.h"

#include "Battle/CollectibleInventory.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

void KeyDrop::Init() {
    // A boss never shows a hanging key, whatever its count.
    if (_keyCount <= 0 || _boss) return;
    engine::GameObject* root = _hangingKeyRoot.Get();
    if (_hangingKeyModelPrefab.empty() || !engine::Scene::HasTemplate(_hangingKeyModelPrefab)) {
        engine::Log::Error("KeyDrop.Init: no hanging key template \"{0}\" on {1}.", _hangingKeyModelPrefab,
                           gameObject().Path());
        return;
    }
    _keyModelObject = GetScene().Instantiate(_hangingKeyModelPrefab, root ? &root->transform() : &transform());
}

void KeyDrop::Drop() {
    // Neither count is reduced below, so each call to Drop spawns the full number again.
    int count = _boss ? _keyCountFromBoss : _keyCount;
    if (!_boss) {
        if (_keyCount <= 0) return;
        if (engine::GameObject* model = _keyModelObject.Get()) model->SetActive(false);
    }
    CollectibleInventory* store = CollectibleInventory::Instance.Get();
    if (!store) {
        engine::Log::Error("KeyDrop.Drop: no CollectibleInventory; {0} keys are lost.", count);
        return;
    }
    for (int i = 0; i < count; ++i) store->SpawnCollectibleObject(CollectibleType::Keys, transform().Position());
}
