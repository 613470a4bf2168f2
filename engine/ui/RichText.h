#pragma once
// The rich-text subset the interface understands: <color=#rrggbb> (or #rrggbbaa), <b>, <size=n>,
// each closed by its end tag. Anything else, malformed or unmatched tags included, is shown as
// plain text.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"

namespace engine::ui {

struct TextRun {
    std::string text;
    Color color{1.0f};
    bool bold = false;
    float size = 24.0f;
    bool operator==(const TextRun&) const = default;
};

struct TextStyle {
    Color color{1.0f};
    bool bold = false;
    float size = 24.0f;
};

// Splits text into runs of one style; adjacent runs of equal style are merged.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base);
// The text with the understood tags removed.
std::string StripRichText(std::string_view text);

}  // namespace engine::ui
