#pragma once
// Binds scene instances as single instances by type and hands them to components through their
// Construct(...) methods. A component opts in by overriding InjectDependencies:
//
//   void InjectDependencies(engine::Injector& injector) override { injector.Call(this, &Shop::Construct); }
#include <string_view>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace detail {
// A per-type key that needs no complete type, so Construct may take forward-declared services.
template <class T>
struct InjectKey {
    static inline const char id = 0;
};
template <class T>
std::string_view InjectName() {
    std::string_view f = __PRETTY_FUNCTION__;
    auto start = f.find("T = ");
    if (start == std::string_view::npos) return f;
    start += 4;
    auto end = f.find_first_of(";]", start);
    return f.substr(start, end - start);
}
}  // namespace detail

class Injector {
public:
    template <class T>
    void Bind(T* instance) {
        _bindings[&detail::InjectKey<T>::id] = static_cast<void*>(instance);
    }

    template <class T>
    T* Resolve() const {
        auto it = _bindings.find(&detail::InjectKey<T>::id);
        if (it == _bindings.end()) {
            Log::Error("Injector.Resolve: nothing is bound for {0}.", detail::InjectName<T>());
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
    std::unordered_map<const void*, void*> _bindings;
};

}  // namespace engine
