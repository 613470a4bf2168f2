/*
 * Creates two scene objects, one for analytics and one for adverts, and copies the service
 * settings onto their components. Each is assembled in a build callback that also records its main
 * component in the returned refs. Those are plain pointers that pass no ownership to the caller.
 */
#include "ServicesObjects.h"

#include "CorvaltAnalytics/AnalyticsManager.h"
#include "CorvaltAnalytics/AttributionComp.h"
#include "CorvaltAnalytics/MetricsComp.h"
#include "Veskar/AdsManager.h"
#include "Veskar/MediationComp.h"
#include "Veskar/ServiceSelection.h"

ServicesObjectsRefs ServicesObjects::Create(engine::Scene& scene, const ServicesSettings& settings) {
    ServicesObjectsRefs refs;
    // Built as templates are, so every field is set before the components wake.
    scene.Build([&](engine::Scene& s, engine::Transform*) {
        engine::GameObject* object = s.CreateGameObject("AnalyticsManager");
        auto* analytics = object->AddComponent<CorvaltAnalytics::AnalyticsManager>();
        analytics->bUseAutoInit = settings.bUseAutoInit;
        analytics->bSubscribeOnStart = settings.bSubscribeOnStart;
        // This switch belongs to the metrics component, while the other two analytics switches sit
        // on the manager.
        object->AddComponent<CorvaltAnalytics::MetricsComp>()->bLogEventsOnDevice = settings.bLogEventsOnDevice;
        object->AddComponent<CorvaltAnalytics::AttributionComp>();
        refs.analytics = analytics;
        return object;
    });
    scene.Build([&](engine::Scene& s, engine::Transform*) {
        engine::GameObject* object = s.CreateGameObject("AdsManager");
        auto* ads = object->AddComponent<Veskar::AdsManager>();
        ads->bInitializeOnStart = false;
        // The mediation record goes through ServiceSelection first, so the wrapper gets the
        // outcome of that choice and not the record itself.
        ads->CustomSettings = Veskar::ServiceSelection::ForService(settings.Mediation);
        ads->CooldownBetweenInterstitials = settings.CooldownBetweenInterstitials;
        ads->bUseTermsAndATT = settings.bUseTermsAndATT;
        ads->ConnectivityProbeUrl = settings.ConnectivityProbeUrl;
        // Read from the same settings section as the wrapper's fields, but held by the mediation
        // component.
        object->AddComponent<Veskar::MediationComp>()->bShowDebug = settings.bShowDebug;
        refs.ads = ads;
        return object;
    });
    return refs;
}
