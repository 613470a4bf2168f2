#pragma once
// The typed values the save package keeps under its keys.
#include "engine/core/DateTime.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine::save {

// A record is a JSON object; member order is kept as written.
using Record = nlohmann::ordered_json;
using RecordList = std::vector<Record>;

// The alternatives' order matches ValueType.
using SaveValue = std::variant<int32_t, float, bool, std::string, DateTime, RecordList>;
enum class ValueType { Int, Float, Bool, String, DateTime, Records };

using SaveValues = std::map<std::string, SaveValue, std::less<>>;

inline ValueType TypeOf(const SaveValue& value) { return static_cast<ValueType>(value.index()); }
const char* ToString(ValueType type);

// Equality that compares floats by their bits, so NaN equals itself and -0 differs from +0.
bool SameValue(const SaveValue& a, const SaveValue& b);
bool SameValues(const SaveValues& a, const SaveValues& b);

}  // namespace engine::save
