/*
 * Issues the ids that listener tokens carry, and logs whatever a listener threw by rethrowing the
 * exception in flight to learn its type.
 */
#include "engine/core/Event.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine::detail {
uint64_t NextEventToken() {
    // Incrementing first makes the first id 1, because 0 marks an empty EventToken.
    static uint64_t next = 0;
    return ++next;
}

void LogListenerException(const Object* origin) {
    if (auto* component = dynamic_cast<const Component*>(origin)) {
        Scene::LogCallbackException(component, "event listener");
        return;
    }
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("An event listener threw: {0}", e.what());
    } catch (...) {
        Log::Error("An event listener threw an unknown exception");
    }
}
}  // namespace engine::detail
