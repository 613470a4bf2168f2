#pragma once
// Engine-internal: the enabled components of one kind, so that each frame's draw gathering walks
// only them instead of the whole scene. Components add themselves in OnEnable and leave in
// OnDisable; entries of destroyed components read as empty and are skipped.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class ComponentRegistry {
public:
    static void Add(T* c) { List().push_back(Handle<T>(c)); }
    static void Remove(T* c) {
        auto& l = List();
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i].Get() == c || !l[i]) {
                l[i] = l.back();
                l.pop_back();
                --i;
            }
    }
    // Enabled and active in the hierarchy, in the given scene.
    template <class Fn>
    static void ForEach(const Scene& scene, Fn&& fn) {
        for (auto& h : List())
            if (T* c = h.Get())
                if (&c->GetScene() == &scene && c->IsActiveAndEnabled()) fn(c);
    }

private:
    static std::vector<Handle<T>>& List() {
        static std::vector<Handle<T>> list;
        return list;
    }
};

}  // namespace engine
