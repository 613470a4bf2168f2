#pragma once
// Engine-internal: the ImGui context that owns the interface font atlas (DejaVu Sans regular and
// bold, baked once at BakeSize pixels and scaled when drawn), and text measuring.
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

struct ImFont;
struct ImDrawList;
struct ImFontAtlas;
struct ImDrawListSharedData;

namespace engine::ui {

struct Sprite;

class UiFonts {
public:
    static UiFonts& Get();
    static constexpr float BakeSize = 48.0f;

    ImFont* Regular() const { return _regular; }
    ImFont* Bold() const { return _bold; }
    ImFont* Font(bool bold) const { return bold ? _bold : _regular; }
    ImFontAtlas& Atlas() const;
    ImDrawListSharedData* SharedData() const;

    // Size of unwrapped text (one or more lines) at a font size, in the same units.
    glm::vec2 Measure(std::string_view text, float size, bool bold) const;

    // The glyph atlas copied onto a page of the shared sprite atlas (placed again if the sprite
    // atlas was emptied), so text and the sprites of that page draw with one texture and need no
    // switch between them. Null when the glyphs do not fit a page: text then draws from the
    // font atlas's own texture.
    const Sprite* GlyphSprite();
    // Moves the texture coordinates of the vertices from `first` on (written by ImFont against
    // the font atlas) onto the glyph sprite's place in its page.
    static void MapToGlyphSprite(ImDrawList& list, int first, const Sprite& glyphs);

private:
    UiFonts();
    std::weak_ptr<const Sprite> _glyphs;
    bool _glyphsFit = true;
    ImFont* _regular = nullptr;
    ImFont* _bold = nullptr;
};

}  // namespace engine::ui
