/*
 * Runs tagged strings through ParseRichText and compares the whole list of runs, text and style
 * together, with a table of expected ones. StripRichText is checked for the text alone, and one
 * more parse for the alpha of an eight-digit colour.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using namespace engine::ui;

TEST(RichText, TagsSplitTheTextIntoStyledRuns) {
    const engine::Color white(1.0f), gold = *engine::ParseHexColor("#ffd700");
    // Text outside a tag keeps this style, so an expected run differs from it only in what its
    // tags changed.
    TextStyle base{white, false, 24};
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    } cases[] = {
        {"plain", {{"plain", white, false, 24}}},
        {"Get <color=#ffd700>100</color> coins", {{"Get ", white, false, 24}, {"100", gold, false, 24}, {" coins", white, false, 24}}},
        {"<b>x</b><size=40>y</size>", {{"x", white, true, 24}, {"y", white, false, 40}}},
        {"<color=#ffd700><b>a</b>b</color>", {{"a", gold, true, 24}, {"b", gold, false, 24}}},
        // Nested colours come back to the outer one.
        {"<color=#ffd700>a<color=#ffffff>b</color>c</color>", {{"a", gold, false, 24}, {"b", white, false, 24}, {"c", gold, false, 24}}},
        // Unterminated tags style to the end; unknown and malformed tags stay as text.
        {"<b>bold", {{"bold", white, true, 24}}},
        {"<i>no</i>", {{"<i>no</i>", white, false, 24}}},
        {"<color=red>x", {{"<color=red>x", white, false, 24}}},
        {"<size=-3>x</size>", {{"<size=-3>x</size>", white, false, 24}}},
        {"a < b", {{"a < b", white, false, 24}}},
        {"</b>stray", {{"</b>stray", white, false, 24}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRichText(c.text, base), c.runs) << c.text;
    EXPECT_EQ(StripRichText("<color=#ff0000aa>5</color> <b>x</b>"), "5 x");
    // The last two hex digits are the alpha: 80 is 128, so about 0.502.
    EXPECT_FLOAT_EQ(ParseRichText("<color=#ff000080>a</color>", base)[0].color.a, 128.0f / 255.0f);
}
