#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// An impossible enumerator reached a switch; carries the parameter's name.
class ArgumentOutOfRange : public std::out_of_range {
public:
    explicit ArgumentOutOfRange(std::string parameter)
        : std::out_of_range("argument out of range: " + parameter), _parameter(std::move(parameter)) {}
    const std::string& Parameter() const { return _parameter; }

private:
    std::string _parameter;
};

}  // namespace engine
