#pragma once
// The level data of one world: its areas in play order.
#include <vector>

#include "ScriptableObject/AreaContainer.h"

class AreaData {
public:
    std::vector<AreaContainer> _areaContainers;

    // The container at the area number (a negative number takes the first); false, and none, past
    // the end.
    bool GetAreaContainer(int areaNumber, const AreaContainer*& areaContainer) const {
        areaContainer = nullptr;
        if (areaNumber >= GetLength()) return false;
        if (_areaContainers.empty()) return false;
        areaContainer = &_areaContainers[size_t(areaNumber < 0 ? 0 : areaNumber)];
        return true;
    }
    int GetLength() const { return int(_areaContainers.size()); }
};
