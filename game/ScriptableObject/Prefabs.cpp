/*
 * Looks up a template name by index; the empty list is handled first because clamping needs an
 * entry.
 */
#include "ScriptableObject/Prefabs.h"

#include "ScriptableObject/ClampedIndex.h"
#include "engine/core/Log.h"

std::string Prefabs::Get(int index) const {
    if (_objects.empty()) {
        engine::Log::Error("Prefabs.Get: the template list is empty (index {0}).", index);
        return {};
    }
    return _objects[ClampedIndex(index, _objects.size())];
}
