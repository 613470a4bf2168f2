#pragma once
// A list of object templates (by template name) addressed by index: the popups, the bosses, the
// pickups each have one.
#include <string>
#include <vector>

class Prefabs {
public:
    Prefabs() = default;
    explicit Prefabs(std::vector<std::string> objects) : _objects(std::move(objects)) {}

    // The template at the index clamped into the list; an empty list logs an error and yields an
    // empty name.
    std::string Get(int index) const;
    int GetLength() const { return int(_objects.size()); }
    const std::vector<std::string>& Objects() const { return _objects; }

private:
    std::vector<std::string> _objects;
};
