#pragma once
// One parameter of an analytics event: a key and a text or 32-bit integer value. Events carry
// their parameters as an ordered list, in the order the sender added them.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<std::string, int32_t>;
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

// The value as text, as a log line shows it.
std::string ToText(const AnalyticsValue& value);

}  // namespace engine
