/*
 * Turns a parameter's value into text, writing integers in decimal.
 */
#include "engine/services/AnalyticsParameter.h"

namespace engine {

std::string ToText(const AnalyticsValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return std::to_string(std::get<int32_t>(value));
}

}  // namespace engine
