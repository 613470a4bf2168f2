#pragma once
// A component that can tell the automation driver's inspect command its state: it adds members
// to a JSON object (plain values, arrays of numbers for vectors).
#include <nlohmann/json_fwd.hpp>

namespace engine {

class Inspectable {
public:
    virtual ~Inspectable() = default;
    virtual void Describe(nlohmann::ordered_json& description) const = 0;
};

}  // namespace engine
