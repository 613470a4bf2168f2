/*
 * Owns the product-analytics service and forwards events to it. A service given before
 * StartService is used; otherwise a local one writing under the user data folder is made.
 */
#include "CorvaltAnalytics/MetricsComp.h"

#include "engine/core/Log.h"
#include "engine/platform/UserDataFolder.h"
#include "engine/services/LocalProductAnalyticsService.h"

namespace CorvaltAnalytics {

void MetricsComp::SetService(std::shared_ptr<engine::IProductAnalyticsService> service) {
    if (_service) {
        engine::Log::Error("MetricsComp.SetService: the service has already started; the new one is ignored.");
        return;
    }
    _given = std::move(service);
}

// Starting twice keeps the first service, so Start is called on it only once.
void MetricsComp::StartService() {
    if (_service) return;
    _service = _given ? std::move(_given)
                      : std::make_shared<engine::LocalProductAnalyticsService>(engine::UserDataFolder::Path() /
                                                                               engine::LocalProductAnalyticsService::FileName);
    _service->Start();
}

void MetricsComp::SendEvent(const std::string& name, const engine::AnalyticsParameters& parameters, bool bSendEventsBuffer) {
    if (_service) {
        _service->LogEvent(name, parameters);
        // The flush follows the logging, so that the buffer already includes this event.
        if (bSendEventsBuffer) _service->Flush();
    } else {
        engine::Log::Error("[Corvalt] The product-analytics service instance is missing; \"{0}\" is not sent.", name);
    }
    // The echo does not depend on the service, so events can be read in the log even when none was
    // started.
    if (bLogEventsOnDevice) {
        std::string text = "Event: " + name + " and params: ";
        for (const auto& [key, value] : parameters) text += "\n" + key + ": " + engine::ToText(value);
        engine::Log::Info("{0}", text);
    }
}

}  // namespace CorvaltAnalytics
