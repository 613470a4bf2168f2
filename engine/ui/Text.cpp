/*
 * Turns a label's string into styled runs, measures them and passes them to the draw context. Runs
 * is the common source for PreferredSize and Populate, so both see the same styles. Populate works
 * on its own copy of the runs, so tinting and shrinking never alter the label's fields.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiFonts.h"

namespace engine::ui {

std::vector<TextRun> Text::Runs() const {
    TextStyle base{color, bold, fontSize};
    if (!richText) return _text.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{TextRun{_text, base.color, bold, fontSize}};
    return ParseRichText(_text, base);
}

glm::vec2 Text::PreferredSize() const {
    glm::vec2 size(0.0f);
    float lineWidth = 0.0f, lineHeight = 0.0f;
    for (const TextRun& r : Runs()) {
        size_t start = 0;
        while (true) {
            size_t nl = r.text.find('\n', start);
            std::string_view part(r.text.data() + start, (nl == std::string::npos ? r.text.size() : nl) - start);
            glm::vec2 m = UiFonts::Get().Measure(part, r.size, r.bold);
            // Width and height carry over from run to run, because a line can consist of several
            // runs and only a newline ends it. The tallest run sets the line's height.
            lineWidth += m.x;
            lineHeight = std::max(lineHeight, r.size);
            if (nl == std::string::npos) break;
            size.x = std::max(size.x, lineWidth);
            size.y += lineHeight * lineSpacing;
            lineWidth = 0.0f;
            lineHeight = r.size;
            start = nl + 1;
        }
    }
    size.x = std::max(size.x, lineWidth);
    // The last line has no newline to close it, so it is added here. Empty text still takes one
    // line of fontSize.
    size.y += (lineHeight > 0.0f ? lineHeight : fontSize) * lineSpacing;
    return size;
}

void Text::Populate(UiDrawContext& ctx) const {
    RectTransform* rt = rectTransform();
    if (!rt || _text.empty()) return;
    Rect rect = rt->GetRect();
    auto runs = Runs();
    for (auto& r : runs) r.color *= TintColor();
    UiDrawContext::TextLayout layout{alignment, overflow == TextOverflow::Wrap, lineSpacing, outlineColor};
    if (autoSize && fontSize > 0.0f) {
        glm::vec2 block = UiDrawContext::MeasureRuns(rect.width, runs, layout);
        // Shrink once by the larger overflow, then keep to the smallest allowed size.
        float k = 1.0f;
        // Width counts only without wrapping.
        if (block.x > rect.width && block.x > 0.0f && !layout.wrap) k = std::min(k, rect.width / block.x);
        if (block.y > rect.height && block.y > 0.0f) k = std::min(k, rect.height / block.y);
        // The limit is a ratio based on fontSize: with 24 and a minimum of 10, k stays at or above
        // 0.417, and runs of other sizes shrink in proportion.
        k = std::max(k, minFontSize / fontSize);
        if (k < 1.0f)
            for (auto& r : runs) r.size *= k;
    }
    ctx.TextRuns(rect, runs, layout);
}

}  // namespace engine::ui
