/*
 * Starts the attribution service once, using the one handed in beforehand or a local one.
 */
#include "CorvaltAnalytics/AttributionComp.h"

#include "engine/core/Log.h"
#include "engine/services/LocalAttributionService.h"

namespace CorvaltAnalytics {

void AttributionComp::SetService(std::shared_ptr<engine::IAttributionService> service) {
    if (_service) {
        engine::Log::Error("AttributionComp.SetService: the service has already started; the new one is ignored.");
        return;
    }
    _given = std::move(service);
}

// A repeated call returns early; SetService must come first, since a later service is refused.
void AttributionComp::StartService() {
    if (_service) return;
    _service = _given ? std::move(_given) : std::make_shared<engine::LocalAttributionService>();
    _service->Start();
}

}  // namespace CorvaltAnalytics
