#pragma once
// Talks to the product-analytics service: starts it and reports the facade's events to it.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/services/AnalyticsParameter.h"
#include "engine/services/IProductAnalyticsService.h"

namespace CorvaltAnalytics {

class MetricsComp : public engine::Component {
public:
    // Echo every event to the developer log.
    bool bLogEventsOnDevice = false;

    // The service StartService uses; when none is given it makes the local one.
    void SetService(std::shared_ptr<engine::IProductAnalyticsService> service);
    // Present once the service was started.
    engine::IProductAnalyticsService* Service() const { return _service.get(); }

    void StartService();
    void SendEvent(const std::string& name, const engine::AnalyticsParameters& parameters, bool bSendEventsBuffer);

private:
    std::shared_ptr<engine::IProductAnalyticsService> _given;
    std::shared_ptr<engine::IProductAnalyticsService> _service;
};

}  // namespace CorvaltAnalytics
