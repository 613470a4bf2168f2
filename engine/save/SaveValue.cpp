/*
 * Names the value types and compares saved values strictly: type first, then content, with whole
 * maps compared entry by entry.
 */
#include "engine/save/SaveValue.h"

#include <bit>

namespace engine::save {

const char* ToString(ValueType type) {
    switch (type) {
        case ValueType::Int: return "int";
        case ValueType::Float: return "float";
        case ValueType::Bool: return "bool";
        case ValueType::String: return "string";
        case ValueType::DateTime: return "datetime";
        case ValueType::Records: return "records";
    }
    return "?";
}

bool SameValue(const SaveValue& a, const SaveValue& b) {
    if (a.index() != b.index()) return false;
    // The indexes already match, so the get on b cannot throw.
    if (auto* fa = std::get_if<float>(&a)) return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

bool SameValues(const SaveValues& a, const SaveValues& b) {
    if (a.size() != b.size()) return false;
    // Both maps iterate in key order and have the same size, so one step pairs equal keys and ib
    // cannot pass its end.
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
        if (ia->first != ib->first || !SameValue(ia->second, ib->second)) return false;
    return true;
}

}  // namespace engine::save
