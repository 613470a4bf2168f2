#pragma once
#include <cstddef>

// The data assets read every list with the index clamped into it; the list must not be empty.
inline size_t ClampedIndex(long long index, size_t size) {
    if (index < 0) return 0;
    if (size_t(index) >= size) return size - 1;
    return size_t(index);
}
