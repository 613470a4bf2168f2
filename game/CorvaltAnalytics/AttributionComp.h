#pragma once
// Talks to the attribution service; the game only starts it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/services/IAttributionService.h"

namespace CorvaltAnalytics {

class AttributionComp : public engine::Component {
public:
    void SetService(std::shared_ptr<engine::IAttributionService> service);
    engine::IAttributionService* Service() const { return _service.get(); }
    void StartService();

private:
    std::shared_ptr<engine::IAttributionService> _given;
    std::shared_ptr<engine::IAttributionService> _service;
};

}  // namespace CorvaltAnalytics
