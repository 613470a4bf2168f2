/*
 * Converts colours between hex text, floats and packed 32-bit values.
 */
#include "engine/render/Color.h"

#include <algorithm>

namespace engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> ParseHexColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // Both accepted lengths are even, so text[i + 1] below stays in range. "#ff8000" yields 1,
    // 0.502, 0 and the preset alpha 1.
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        c[i / 2] = float(hi * 16 + lo) / 255.0f;
    }
    return Color(c[0], c[1], c[2], c[3]);
}

uint32_t PackColor(const Color& c) {
    // Clamping keeps a channel from spilling into its neighbour, and adding 0.5 rounds to nearest:
    // 0.5 becomes 128. Opaque red packs to 0xFF0000FF.
    auto b = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

}  // namespace engine
