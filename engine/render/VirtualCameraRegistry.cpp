/*
 * Holds the enabled cameras of all scenes in one list of weak handles, which Enabled filters by
 * scene.
 */
#include "engine/render/VirtualCameraRegistry.h"

#include <algorithm>

#include "engine/render/VirtualCamera.h"

namespace engine {

namespace {
std::vector<Handle<VirtualCamera>>& List() {
    static std::vector<Handle<VirtualCamera>> list;
    return list;
}
}  // namespace

void VirtualCameraRegistry::Add(VirtualCamera* camera) {
    // Removing first prevents duplicates and moves the camera to the end.
    Remove(camera);
    List().push_back(Handle<VirtualCamera>(camera));
}

void VirtualCameraRegistry::Remove(VirtualCamera* camera) {
    // Handles of destroyed cameras are swept out on the same pass.
    std::erase_if(List(), [camera](auto& h) { return !h || h.Get() == camera; });
}

std::vector<VirtualCamera*> VirtualCameraRegistry::Enabled(const Scene& scene) {
    std::vector<VirtualCamera*> out;
    for (auto& h : List())
        if (VirtualCamera* c = h.Get())
            if (&c->GetScene() == &scene && c->IsActiveAndEnabled()) out.push_back(c);
    return out;
}

}  // namespace engine
