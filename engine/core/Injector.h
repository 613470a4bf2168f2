#pragma once
// Binds scene instances as single instances by type and hands them to components through their
// Construct(...) methods. A component opts in by overriding InjectDependencies:
//
//   void InjectDependencies(engine::Injector& injector) override { injector.Call(this, &Shop::Construct); }
#include <typeindex>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

class Injector {
public:
    template <class T>
    void Bind(T* instance) {
        _bindings[std::type_index(typeid(T))] = static_cast<void*>(instance);
    }

    template <class T>
    T* Resolve() const {
        auto it = _bindings.find(std::type_index(typeid(T)));
        if (it == _bindings.end()) {
            Log::Error("Injector.Resolve: nothing is bound for {0}.", typeid(T).name());
            return nullptr;
        }
        return static_cast<T*>(it->second);
    }

    template <class C, class... A>
    void Call(C* target, void (C::*method)(A*...)) const {
        (target->*method)(Resolve<A>()...);
    }

    // Every component in the tree, inactive ones included.
    void InjectInto(GameObject& root);
    void InjectIntoComponent(Component& component) { component.InjectDependencies(*this); }

private:
    std::unordered_map<std::type_index, void*> _bindings;
};

}  // namespace engine
