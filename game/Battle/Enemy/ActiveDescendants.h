#pragma once
// Components of a type on an object and those of its descendants that are active. Judged by the
// active flags of the whole chain, so that it also holds inside the object's own Awake, before
// the engine has walked down to the children.
#include "engine/core/GameObject.h"

#include <vector>

namespace Drask::Global::System {

class ActiveDescendants {
public:
    template <class T>
    static std::vector<T*> Find(const engine::GameObject& root) {
        std::vector<T*> out;
        for (T* c : root.GetComponentsInChildren<T>(true))
            if (ActiveUpTo(c->gameObject(), root)) out.push_back(c);
        return out;
    }

private:
    static bool ActiveUpTo(const engine::GameObject& object, const engine::GameObject& root) {
        for (const engine::Transform* t = &object.transform(); t; t = t->Parent()) {
            if (!t->gameObject().ActiveSelf()) return false;
            if (&t->gameObject() == &root) return true;
        }
        return true;
    }
};

}  // namespace Drask::Global::System
