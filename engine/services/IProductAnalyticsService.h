#pragma once
// The product-analytics service: receives the game's named events. Events are buffered by the
// service; Flush asks it to send what it holds at once.
#include <string>

#include "engine/services/AnalyticsParameter.h"

namespace engine {

class IProductAnalyticsService {
public:
    virtual ~IProductAnalyticsService() = default;
    virtual void Start() = 0;
    virtual bool Started() const = 0;
    virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
    virtual void Flush() = 0;
};

}  // namespace engine
