#pragma once
// A label: text in the interface font (DejaVu Sans, bold from DejaVu Sans Bold) with size,
// colour, alignment, wrapping and the rich-text subset.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

enum class TextOverflow { Wrap, Overflow, Ellipsis };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    explicit Text(std::string s, float size = 24.0f, const Color& c = Color(1.0f)) : Text() {
        _text = std::move(s);
        fontSize = size;
        color = c;
    }

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    float fontSize = 24.0f;  // reference units per line
    bool bold = false;
    bool richText = true;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    TextOverflow overflow = TextOverflow::Wrap;
    float lineSpacing = 1.0f;
    // Shrinks the size (down to minFontSize) until the text fits.
    bool autoSize = false;
    float minFontSize = 10.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};  // alpha 0: none

    std::vector<TextRun> Runs() const;
    // Width and height the text takes at its size, unwrapped (reference units).
    glm::vec2 PreferredSize() const;

    void Populate(UiDrawContext& context) const override;

private:
    std::string _text;
};

}  // namespace engine::ui
