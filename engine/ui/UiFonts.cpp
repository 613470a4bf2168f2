#include "engine/ui/UiFonts.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace engine::ui {

namespace {
const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

ImFont* LoadFont(ImFontAtlas& atlas, const char* file) {
    std::string path = std::string(kFontDir) + file;
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    config.PixelSnapH = false;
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
    atlas.Clear();
    _regular = LoadFont(atlas, "DejaVuSans.ttf");
    _bold = LoadFont(atlas, "DejaVuSans-Bold.ttf");
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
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
}

UiFonts& UiFonts::Get() {
    static UiFonts fonts;
    return fonts;
}

ImFontAtlas& UiFonts::Atlas() const { return *ImGui::GetIO().Fonts; }

ImDrawListSharedData* UiFonts::SharedData() const { return ImGui::GetDrawListSharedData(); }

glm::vec2 UiFonts::Measure(std::string_view text, float size, bool bold) const {
    ImFont* f = Font(bold);
    if (!f || text.empty()) return {0.0f, text.empty() ? 0.0f : size};
    ImVec2 s = f->CalcTextSizeA(size, 1e9f, 0.0f, text.data(), text.data() + text.size());
    return {s.x, s.y};
}

}  // namespace engine::ui
