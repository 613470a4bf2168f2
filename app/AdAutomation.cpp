/*
 * Finds the running local ad service through the scene's mediation components, then either appends
 * a scripted outcome to its list of shows or drops the rewarded ads it has loaded; when a message
 * is returned, nothing has been changed.
 */
#include "AdAutomation.h"

#include "Veskar/MediationComp.h"
#include "engine/services/LocalAdMediationService.h"

std::string ScriptNextRewardedAd(engine::Scene& scene, const std::string& outcome) {
    using Service = engine::LocalAdMediationService;
    using Show = Service::RewardedShow;
    Service* service = nullptr;
    // The cast gives null for another kind of service, which is passed over; with several local
    // ones the last found is used.
    for (Veskar::MediationComp* comp : scene.FindObjectsOfType<Veskar::MediationComp>(true))
        if (auto* local = dynamic_cast<Service*>(comp->Service())) service = local;
    if (!service) return "the ad service is not the local one (or not started yet)";
    Service::Script& script = service->GetScript();
    if (outcome == "rewarded") {
        script.shows.push_back(Show{Show::Kind::Rewarded});
    } else if (outcome == "closed") {
        script.shows.push_back(Show{Show::Kind::ClosedEarly});
    } else if (outcome == "failed") {
        script.shows.push_back(Show{Show::Kind::DisplayFailed, Service::LoadFailedNoFill});
    } else if (outcome == "notloaded") {
        // The loaded ad is lost as by a failed load; the wrapper loads again 3 real seconds later.
        service->DropLoadedRewardedAds();
    } else {
        return "ad needs one of rewarded, closed, failed or notloaded";
    }
    return {};
}
