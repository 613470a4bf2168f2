/*
 * Lists enabled lights of all scenes with a rising stamp, from which Main picks the newest active
 * one in a given scene.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"

#include "engine/core/Scene.h"

namespace engine {

namespace {
uint64_t s_stamp = 0;
std::vector<std::pair<Handle<Light>, uint64_t>>& Lights() {
    static std::vector<std::pair<Handle<Light>, uint64_t>> lights;
    return lights;
}
}  // namespace

glm::vec3 Light::Direction() const { return transform().Forward(); }

// Enabling a light again gives it a fresh stamp, so it becomes the main light once more. The first
// stamp is 1.
void Light::OnEnable() { Lights().push_back({Handle<Light>(this), ++s_stamp}); }

void Light::OnDisable() {
    auto& l = Lights();
    // Entries of destroyed lights are removed as well.
    std::erase_if(l, [this](auto& e) { return !e.first || e.first.Get() == this; });
}

Light* Light::Main(const Scene& scene) {
    Light* best = nullptr;
    uint64_t bestStamp = 0;
    for (auto& [h, stamp] : Lights()) {
        Light* l = h.Get();
        // A listed light can still be inactive, so its state is checked here too.
        if (l && &l->GetScene() == &scene && l->IsActiveAndEnabled() && stamp >= bestStamp) {
            best = l;
            bestStamp = stamp;
        }
    }
    return best;
}

}  // namespace engine
