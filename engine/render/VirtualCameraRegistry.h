#pragma once
// Engine-internal: the enabled virtual cameras, for the brains to choose from.
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Scene;
class VirtualCamera;

class VirtualCameraRegistry {
public:
    static void Add(VirtualCamera* camera);
    static void Remove(VirtualCamera* camera);
    static std::vector<VirtualCamera*> Enabled(const Scene& scene);
};

}  // namespace engine
