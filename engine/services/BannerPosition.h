/*
 * Names the nine places on the screen where a banner can sit.
 */
#pragma once

namespace engine {

enum class BannerPosition { TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };

const char* ToString(BannerPosition position);

}  // namespace engine
