#pragma once
// The keys an enemy carries (shown as a key hanging over its head) or a boss drops.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string>

class KeyDrop : public engine::Component {
public:
    int _keyCount = 0;
    bool _boss = false;
    engine::Handle<engine::GameObject> _hangingKeyRoot;
    std::string _hangingKeyModelPrefab;
    int _keyCountFromBoss = 4;

    void Init();
    void Drop();

    engine::GameObject* KeyModel() const { return _keyModelObject.Get(); }

private:
    engine::Handle<engine::GameObject> _keyModelObject;
};
