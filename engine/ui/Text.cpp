#include "engine/ui/Text.h"

#include "engine/ui/UiFonts.h"

namespace engine::ui {

std::vector<TextRun> Text::Runs() const {
    TextStyle base{Color(1.0f), bold, fontSize};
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
    size.y += (lineHeight > 0.0f ? lineHeight : fontSize) * lineSpacing;
    return size;
}

}  // namespace engine::ui

namespace engine::ui {
void Text::Populate(UiDrawContext&) const {}
}  // namespace engine::ui
