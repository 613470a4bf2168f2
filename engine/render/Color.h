#pragma once
// Linear RGBA colour, components in [0, 1].
#include <glm/glm.hpp>

#include <optional>
#include <string_view>

namespace engine {

using Color = glm::vec4;

namespace Colors {
inline constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Yellow{1.0f, 0.92f, 0.016f, 1.0f};
inline constexpr Color Gray{0.5f, 0.5f, 0.5f, 1.0f};
}  // namespace Colors

// "#rrggbb" or "#rrggbbaa" (the '#' optional); nothing for anything else.
std::optional<Color> ParseHexColor(std::string_view text);
// Packs to 0xAABBGGRR, the byte order the interface draw lists use.
uint32_t PackColor(const Color& c);

}  // namespace engine
