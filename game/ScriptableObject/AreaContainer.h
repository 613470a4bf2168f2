#pragma once
// One area of a world: its sub-area templates in play order. Each template's root carries an Area.
#include <string>
#include <vector>

class AreaContainer {
public:
    std::vector<std::string> subLevels;

    int GetMaxSubAreas() const { return int(subLevels.size()); }
};
