/*
 * Bakes the two interface fonts into ImGui's atlas and places a copy of it among the shared
 * sprites. Get() builds the single instance on first use; its constructor also fills ImGui's
 * shared data, so that draw lists work without an ImGui frame. When text is drawn, GlyphSprite
 * supplies the copy and MapToGlyphSprite moves the new vertices onto it.
 */
#include "engine/ui/UiFonts.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine::ui {

namespace {
const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

ImFont* LoadFont(ImFontAtlas& atlas, const char* file) {
    std::string path = std::string(kFontDir) + file;
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    config.PixelSnapH = false;
    // Inclusive first and last pairs ended by 0. The array is static because the atlas keeps only
    // the pointer until it is built.
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x20AC, 0x20AC, 0x2190, 0x2193, 0x2605, 0x2606, 0};
    if (std::filesystem::exists(path)) return atlas.AddFontFromFileTTF(path.c_str(), UiFonts::BakeSize, &config, ranges);
    Log::Error("UiFonts: the font {0} is missing; using the built-in font.", path);
    ImFontConfig fallback;
    fallback.SizePixels = UiFonts::BakeSize;
    return atlas.AddFontDefault(&fallback);
}
}  // namespace

UiFonts::UiFonts() {
    if (!ImGui::GetCurrentContext()) ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImFontAtlas& atlas = *io.Fonts;
    // Discards any fonts added earlier, so font pointers taken before this are no longer valid.
    atlas.Clear();
    _regular = LoadFont(atlas, "DejaVuSans.ttf");
    _bold = LoadFont(atlas, "DejaVuSans-Bold.ttf");
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Builds the atlas. The white pixel and line coordinates copied below are not known until
    // then.
    atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
    io.FontDefault = _regular;
    // Draw lists made outside a frame need the shared data to know the font and its white pixel.
    ImDrawListSharedData* shared = ImGui::GetDrawListSharedData();
    shared->Font = _regular;
    shared->FontSize = BakeSize;
    shared->TexUvWhitePixel = atlas.TexUvWhitePixel;
    shared->InitialFlags = ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedFill |
                           ImDrawListFlags_AntiAliasedLinesUseTex;
    shared->TexUvLines = atlas.TexUvLines;
    shared->CurveTessellationTol = 1.25f;
    shared->SetCircleTessellationMaxError(0.3f);
    // Placed now, before the first upload of the pages and ahead of the sprites made at start.
    GlyphSprite();
}

const Sprite* UiFonts::GlyphSprite() {
    if (auto s = _glyphs.lock()) return s.get();
    if (!_glyphsFit) return nullptr;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    Atlas().GetTexDataAsRGBA32(&pixels, &w, &h);
    // A failure is remembered in _glyphsFit, so later calls return null at once and do not try
    // again.
    if (!pixels || w <= 0 || h <= 0 || w > SpriteAtlas::PageSize - 2 || h > SpriteAtlas::PageSize - 2) {
        _glyphsFit = false;
        return nullptr;
    }
    std::vector<uint8_t> rgba(pixels, pixels + size_t(w) * size_t(h) * 4);
    SpriteRef s = SpriteAtlas::Shared().Add("__glyphs", w, h, rgba);
    _glyphs = s;
    // The atlas keeps it; the weak reference notices when it goes.
    return s.get();
}

void UiFonts::MapToGlyphSprite(ImDrawList& list, int first, const Sprite& glyphs) {
    // Font atlas and pages have power-of-two sizes, so the mapped coordinates are exact.
    const float kx = glyphs.uvMax.x - glyphs.uvMin.x, ky = glyphs.uvMax.y - glyphs.uvMin.y;
    // Apply this once to a range: a second pass would scale and shift the coordinates again. With
    // uvMin.x = 0.5 and uvMax.x = 0.75, u = 0.5 becomes 0.625.
    for (int i = first; i < list.VtxBuffer.Size; ++i) {
        ImVec2& uv = list.VtxBuffer[i].uv;
        uv = ImVec2(glyphs.uvMin.x + uv.x * kx, glyphs.uvMin.y + uv.y * ky);
    }
}

UiFonts& UiFonts::Get() {
    static UiFonts fonts;
    return fonts;
}

ImFontAtlas& UiFonts::Atlas() const { return *ImGui::GetIO().Fonts; }

ImDrawListSharedData* UiFonts::SharedData() const { return ImGui::GetDrawListSharedData(); }

glm::vec2 UiFonts::Measure(std::string_view text, float size, bool bold) const {
    ImFont* f = Font(bold);
    // Empty text measures zero both ways. With no font the width is zero but one line of height is
    // still reported.
    if (!f || text.empty()) return {0.0f, text.empty() ? 0.0f : size};
    ImVec2 s = f->CalcTextSizeA(size, 1e9f, 0.0f, text.data(), text.data() + text.size());
    return {s.x, s.y};
}

}  // namespace engine::ui
