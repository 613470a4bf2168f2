/*
 * Turns marked-up text into runs of one colour, weight and size, or back into bare text. The scan
 * walks the input once, gathering characters in a buffer; a tag that is accepted flushes the
 * buffer under the style in force so far, then changes that style. Colours and sizes sit on stacks
 * and bold is a counter, each starting from the base style, so tags of different kinds may overlap
 * without being nested.
 */
#include "engine/ui/RichText.h"

#include <charconv>

namespace engine::ui {

namespace {
enum class TagKind { Color, Bold, Size };

struct Tag {
    TagKind kind;
    bool closing;
    Color color{1.0f};
    float size = 0.0f;
    size_t length;
};

// Reads a tag at text[pos] == '<'; false when it is not one we understand.
bool ReadTag(std::string_view text, size_t pos, Tag& tag) {
    // The first '>' ends the tag. In "<a <b>" the body is "a <b", which is refused; the caller
    // then steps on one character at a time and still finds "<b>".
    size_t end = text.find('>', pos);
    if (end == std::string_view::npos) return false;
    std::string_view body = text.substr(pos + 1, end - pos - 1);
    // Counts both brackets, so "<b>" gives 3 and the caller can jump straight past the tag.
    tag.length = end - pos + 1;
    tag.closing = !body.empty() && body.front() == '/';
    if (tag.closing) body.remove_prefix(1);
    if (body == "b") {
        tag.kind = TagKind::Bold;
        return true;
    }
    if (tag.closing) {
        if (body == "color") return tag.kind = TagKind::Color, true;
        if (body == "size") return tag.kind = TagKind::Size, true;
        return false;
    }
    if (body.substr(0, 6) == "color=") {
        std::string_view v = body.substr(6);
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
        if (v.empty() || v.front() != '#') return false;
        auto c = ParseHexColor(v);
        if (!c) return false;
        tag.kind = TagKind::Color;
        tag.color = *c;
        return true;
    }
    if (body.substr(0, 5) == "size=") {
        std::string_view v = body.substr(5);
        float f = 0.0f;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
        // The number must use up the whole value: "12" passes, "12px" does not. Writing the test
        // as !(f > 0) also refuses NaN.
        if (ec != std::errc() || p != v.data() + v.size() || !(f > 0.0f)) return false;
        tag.kind = TagKind::Size;
        tag.size = f;
        return true;
    }
    return false;
}
}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base) {
    std::vector<TextRun> runs;
    std::vector<Color> colors{base.color};
    std::vector<float> sizes{base.size};
    int bold = base.bold ? 1 : 0;
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        TextRun r{current, colors.back(), bold > 0, sizes.back()};
        // A tag pair around nothing leaves no split: in "a<b></b>c" the second flush finds the
        // style of "a" again and extends that run to "ac".
        if (!runs.empty() && runs.back().color == r.color && runs.back().bold == r.bold && runs.back().size == r.size)
            runs.back().text += r.text;
        else
            runs.push_back(std::move(r));
        current.clear();
    };
    for (size_t i = 0; i < text.size();) {
        Tag tag;
        if (text[i] == '<' && ReadTag(text, i, tag)) {
            bool applied = true;
            switch (tag.kind) {
                case TagKind::Bold:
                    // The base weight is the floor, so an end tag cannot undo bold that came from
                    // the base style.
                    if (tag.closing && bold == (base.bold ? 1 : 0)) applied = false;
                    else { flush(); bold += tag.closing ? -1 : 1; }
                    break;
                case TagKind::Color:
                    if (tag.closing && colors.size() == 1) applied = false;
                    else { flush(); if (tag.closing) colors.pop_back(); else colors.push_back(tag.color); }
                    break;
                case TagKind::Size:
                    if (tag.closing && sizes.size() == 1) applied = false;
                    else { flush(); if (tag.closing) sizes.pop_back(); else sizes.push_back(tag.size); }
                    break;
            }
            if (applied) {
                i += tag.length;
                continue;
            }
        }
        // A refused or unmatched tag adds just its '<' here; the rest of it follows as ordinary
        // characters.
        current += text[i];
        ++i;
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const TextRun& r : ParseRichText(text, TextStyle{})) out += r.text;
    return out;
}

}  // namespace engine::ui
