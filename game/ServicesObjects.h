#pragma once
// Builds the ad wrapper's and the analytics facade's scene objects from the service settings.
// Both live outside the game root: the loader needs them while the root still sleeps.
#include "ScriptableObject/ServicesSettings.h"
#include "engine/core/Scene.h"

namespace Veskar {
class AdsManager;
}
namespace CorvaltAnalytics {
class AnalyticsManager;
}

struct ServicesObjectsRefs {
    Veskar::AdsManager* ads = nullptr;
    CorvaltAnalytics::AnalyticsManager* analytics = nullptr;
};

class ServicesObjects {
public:
    // The wrapper does not start itself here: the start-up loader starts it.
    static ServicesObjectsRefs Create(engine::Scene& scene, const ServicesSettings& settings);
};
