#pragma once
// Engine-internal: the ImGui context that owns the interface font atlas (DejaVu Sans regular and
// bold, baked once at BakeSize pixels and scaled when drawn), and text measuring.
#include <string_view>

#include <glm/glm.hpp>

struct ImFont;
struct ImFontAtlas;
struct ImDrawListSharedData;

namespace engine::ui {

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

private:
    UiFonts();
    ImFont* _regular = nullptr;
    ImFont* _bold = nullptr;
};

}  // namespace engine::ui
