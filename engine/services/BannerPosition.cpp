/*
 * Maps a banner position to its enumerator's spelling. The result is a string literal, so callers
 * may keep the pointer and must not free it.
 */
#include "engine/services/BannerPosition.h"

namespace engine {

const char* ToString(BannerPosition position) {
    switch (position) {
        case BannerPosition::TopLeft: return "TopLeft";
        case BannerPosition::TopCenter: return "TopCenter";
        case BannerPosition::TopRight: return "TopRight";
        case BannerPosition::Centered: return "Centered";
        case BannerPosition::CenterLeft: return "CenterLeft";
        case BannerPosition::CenterRight: return "CenterRight";
        case BannerPosition::BottomLeft: return "BottomLeft";
        case BannerPosition::BottomCenter: return "BottomCenter";
        case BannerPosition::BottomRight: return "BottomRight";
    }
    // Reached only by a value cast from outside the enumerators.
    return "?";
}

}  // namespace engine
