#pragma once
// Interim analytics facade: events are kept in memory until the services are wired.
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace CorvaltAnalytics {

using AnalyticsValue = std::variant<std::string, int>;
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

struct RecordedEvent {
    std::string name;
    AnalyticsParameters parameters;
    bool flush;
};

class AnalyticsManager {
public:
    static void Init() {}
    static void CustomEvent(const std::string& name, const AnalyticsParameters& parameters, bool flush) {
        Recorded().push_back({name, parameters, flush});
    }
    static std::vector<RecordedEvent>& Recorded() {
        static std::vector<RecordedEvent> events;
        return events;
    }
};

}  // namespace CorvaltAnalytics
