/*
 * Turns one JSON description into an RGBA sprite and hands it to a SpriteAtlas, either by drawing
 * it on the CPU or by passing a named PNG file to the atlas. For drawn sprites, Generate sets up a
 * float canvas, and each layer is painted over the previous ones through Pixels::Blend. Shapes are
 * signed distance functions evaluated at pixel centres, while glyphs are resampled from the ImGui
 * font atlas. The finished canvas is rounded to bytes, and its empty pixels are recoloured before
 * the upload. Errors from nlohmann::json raised while a description is read end in Generate, so
 * one malformed entry costs only that sprite.
 */
#include "engine/ui/SpriteGenerator.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <nlohmann/json.hpp>

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/render/Color.h"
#include "engine/ui/UiFonts.h"

namespace engine::ui {

namespace {
using json = nlohmann::json;

// The canvas, with four floats per pixel and rows from the top, the order SpriteAtlas::Add
// expects. Floats avoid rounding at each layer; Generate converts to bytes once.
struct Pixels {
    int w, h;
    std::vector<float> rgba;  // straight alpha, floats
    // Composites c over the pixel with straight alpha; coverage scales the alpha and is capped at
    // 1. Callers may pass positions off the canvas, which are ignored.
    void Blend(int x, int y, const Color& c, float coverage) {
        if (x < 0 || y < 0 || x >= w || y >= h || coverage <= 0.0f) return;
        float a = c.a * std::min(coverage, 1.0f);
        float* p = &rgba[(size_t(y) * w + x) * 4];
        // Dividing by the resulting alpha keeps the stored colour unmultiplied. Opaque red at
        // coverage 0.5 over an empty pixel gives outA 0.5 and still pure red; over an opaque
        // pixel, outA stays 1 and the colours mix half and half.
        float outA = a + p[3] * (1.0f - a);
        for (int k = 0; k < 3; ++k)
            p[k] = outA > 0.0f ? (c[k] * a + p[k] * p[3] * (1.0f - a)) / outA : 0.0f;
        p[3] = outA;
    }
};

// A missing key yields the fallback silently. A value that is present but is no string or does not
// parse yields the same fallback with a warning, so a bad colour never rejects the sprite.
Color ReadColor(const json& d, const char* key, const Color& fallback) {
    if (!d.contains(key)) return fallback;
    if (d[key].is_string())
        if (auto c = ParseHexColor(d[key].get<std::string>())) return *c;
    Log::Warning("SpriteGenerator: the colour {0} of {1} is not #rrggbb or #rrggbbaa.", key, d.value("name", "?"));
    return fallback;
}

// Signed distance to a box centred on the origin with corner radius r, negative inside. With half
// (10, 5) and r 0, the point (12, 0) gives q = (2, -5) and distance 2, and the centre gives -5.
// Adding r to q and subtracting it at the end rounds the corners without growing the box.
float SdBox(glm::vec2 p, glm::vec2 half, float r) {
    glm::vec2 q = glm::abs(p) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Signed distance to a convex polygon given counter-clockwise (negative inside).
float SdPolygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    // Distances stay squared until the return, so only one square root is taken.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        glm::vec2 e = v[j] - v[i], w = p - v[i];
        // The clamp limits the projection to the edge itself; without it, distances would be
        // measured to the infinite line.
        glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // The sign flips whenever a horizontal ray from p crosses an edge, so an odd number of
        // crossings means inside. Pairing >= with < counts a vertex lying exactly at p's height
        // once rather than twice.
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Lists outer and inner corners alternately, starting with an outer one straight up. Five points
// give ten corners 36 degrees apart, the inner ones at r * inner.
std::vector<glm::vec2> Star(glm::vec2 half, int points, float inner) {
    std::vector<glm::vec2> v;
    float r = std::min(half.x, half.y);
    for (int i = 0; i < points * 2; ++i) {
        float a = glm::half_pi<float>() + float(i) * glm::pi<float>() / float(points);
        float rr = (i % 2 == 0) ? r : r * inner;
        v.push_back({std::cos(a) * rr, std::sin(a) * rr});
    }
    return v;
}

bool IsDiagonal(const std::string& dir) {
    return dir == "upLeft" || dir == "upRight" || dir == "downLeft" || dir == "downRight";
}

// Turns points that were laid out facing up; angles are counter-clockwise with y up. For "right"
// the angle is -90 degrees, which takes (0, h) to (h, 0). An unknown direction leaves the points
// facing up.
std::vector<glm::vec2> Rotated(std::vector<glm::vec2> v, const std::string& dir) {
    const float q = glm::quarter_pi<float>();
    float a = dir == "right"       ? -2.0f * q
              : dir == "down"      ? 4.0f * q
              : dir == "left"      ? 2.0f * q
              : dir == "upLeft"    ? q
              : dir == "downLeft"  ? 3.0f * q
              : dir == "downRight" ? -3.0f * q
              : dir == "upRight"   ? -q
                                   : 0.0f;
    for (auto& p : v) p = glm::vec2(p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a));
    return v;
}

// Distance field of one shape in a box of the given half size, centred on the origin, y up.
bool ShapeDistance(const json& d, glm::vec2 half, std::function<float(glm::vec2)>& out) {
    std::string shape = d.value("shape", "rect");
    float radius = d.value("radius", 0.0f);
    std::string dir = d.value("direction", "up");
    if (shape == "rect") {
        out = [half](glm::vec2 p) { return SdBox(p, half, 0.0f); };
    } else if (shape == "roundedRect") {
        // The radius cannot exceed the shorter half side: a 128x64 box with radius 40 uses 32 and
        // becomes a capsule.
        float r = std::min({radius, half.x, half.y});
        out = [half, r](glm::vec2 p) { return SdBox(p, half, r); };
    } else if (shape == "circle") {
        float r = std::min(half.x, half.y);
        out = [r](glm::vec2 p) { return glm::length(p) - r; };
    } else if (shape == "ellipse") {
        out = [half](glm::vec2 p) {
            // An approximation: distance is measured on the unit circle and scaled by the shorter
            // half axis. It is exact along that axis and too small along the longer one: for half
            // (20, 10), the point (22, 0) gives 1 instead of 2.
            glm::vec2 q = p / half;
            return (glm::length(q) - 1.0f) * std::min(half.x, half.y);
        };
    } else if (shape == "ring") {
        float r = std::min(half.x, half.y);
        // The band lies inside the outer radius. With r 32 the default thickness is 8, so it runs
        // from 24 to 32 and the distance is taken from its middle at 28.
        float t = d.value("thickness", r * 0.25f);
        out = [r, t](glm::vec2 p) { return std::abs(glm::length(p) - (r - t * 0.5f)) - t * 0.5f; };
    } else if (shape == "triangle") {
        auto v = Rotated({{-half.x, -half.y}, {half.x, -half.y}, {0.0f, half.y}}, dir);
        // A quarter turn swaps the extents, so a triangle in a non-square box is stretched back to
        // fill it. With half (40, 20), the tip turned to (20, 0) moves to (40, 0).
        if (dir == "left" || dir == "right")
            for (auto& p : v) p = {p.x * half.x / std::max(half.y, 1e-3f), p.y * half.y / std::max(half.x, 1e-3f)};
        out = [v](glm::vec2 p) { return SdPolygon(p, v); };
    } else if (shape == "star") {
        auto v = Star(half, d.value("points", 5), d.value("inner", 0.45f));
        // A star is not convex: union of its triangles from the centre.
        out = [v](glm::vec2 p) {
            float best = 1e9f;
            for (size_t i = 0; i < v.size(); ++i) {
                std::vector<glm::vec2> tri{{0, 0}, v[i], v[(i + 1) % v.size()]};
                if (glm::dot(glm::vec2(tri[1].x, tri[1].y), glm::vec2(-tri[2].y, tri[2].x)) < 0) std::swap(tri[1], tri[2]);
                best = std::min(best, SdPolygon(p, tri));
            }
            return best;
        };
    } else if (shape == "plus" || shape == "cross") {
        // The thickness is the full width of an arm and is halved for SdBox. A cross is the same
        // figure evaluated at points turned by 45 degrees.
        float t = d.value("thickness", std::min(half.x, half.y) * 0.4f) * 0.5f;
        float a = shape == "cross" ? glm::quarter_pi<float>() : 0.0f;
        out = [half, t, a](glm::vec2 p) {
            glm::vec2 q(p.x * std::cos(a) + p.y * std::sin(a), -p.x * std::sin(a) + p.y * std::cos(a));
            float arm = std::min(half.x, half.y);
            return std::min(SdBox(q, {arm, t}, 0.0f), SdBox(q, {t, arm}, 0.0f));
        };
    } else if (shape == "key") {
        // A key lying on the diagonal: the bow up left, the shaft down right, two teeth below it.
        float r = std::min(half.x, half.y);
        const glm::vec2 along(glm::one_over_root_two<float>(), -glm::one_over_root_two<float>());
        const glm::vec2 across(glm::one_over_root_two<float>(), glm::one_over_root_two<float>());
        out = [r, along, across](glm::vec2 p) {
            // The parts are laid out in units of r, so their distances must be multiplied by r
            // again to be in pixels for the edge smoothing in DrawShape.
            glm::vec2 k(glm::dot(p, along) / r, glm::dot(p, across) / r);  // key axis, in units of r
            float bow = std::abs(glm::length(k - glm::vec2(-0.68f, 0.0f)) - 0.33f) - 0.15f;
            float shaft = SdBox(k - glm::vec2(0.34f, 0.0f), {0.68f, 0.13f}, 0.0f);
            float tip = SdBox(k - glm::vec2(0.9f, -0.22f), {0.11f, 0.2f}, 0.0f);
            float tooth = SdBox(k - glm::vec2(0.55f, -0.2f), {0.09f, 0.16f}, 0.0f);
            return std::min({bow, shaft, tip, tooth}) * r;
        };
    } else if (shape == "arrow") {
        // A diagonal arrow is shrunk so its tips stay inside the box.
        if (IsDiagonal(dir)) half *= glm::one_over_root_two<float>();
        // Both parts are built facing up before turning: the head fills the upper half of the box,
        // and the shaft fills the lower half at 40% of the width.
        auto head = Rotated({{-half.x, 0.0f}, {half.x, 0.0f}, {0.0f, half.y}}, dir);
        auto v = Rotated({{-half.x * 0.4f, -half.y}, {half.x * 0.4f, -half.y}, {half.x * 0.4f, 0.0f}, {-half.x * 0.4f, 0.0f}}, dir);
        out = [head, v](glm::vec2 p) { return std::min(SdPolygon(p, head), SdPolygon(p, v)); };
    } else {
        return false;
    }
    return true;
}

// Paints one shape into box, which holds x, y, width and height in canvas pixels from the top
// left. An unknown shape is logged and skipped, while the other layers are still drawn.
void DrawShape(Pixels& c, const json& d, const glm::vec4& box) {
    glm::vec2 half(box.z * 0.5f, box.w * 0.5f);
    glm::vec2 centre(box.x + half.x, box.y + half.y);
    std::function<float(glm::vec2)> sd;
    if (!ShapeDistance(d, half, sd)) {
        Log::Error("SpriteGenerator: sprite {0} has the unknown shape {1}.", d.value("name", "?"), d.value("shape", ""));
        return;
    }
    Color fill = ReadColor(d, "color", Colors::White);
    // Both gradient ends default to the fill, so giving just one of them blends from it to the
    // plain colour.
    Color top = ReadColor(d, "colorTop", fill), bottom = ReadColor(d, "colorBottom", fill);
    bool hasOutline = d.contains("outline");
    Color outline = ReadColor(d, "outline", Colors::Black);
    // An outline colour without a width gives 2 pixels; a positive width without a colour gives a
    // black outline.
    float ow = d.value("outlineWidth", hasOutline ? 2.0f : 0.0f);
    for (int y = int(box.y); y < int(std::ceil(box.y + box.w)); ++y)
        for (int x = int(box.x); x < int(std::ceil(box.x + box.z)); ++x) {
            // Pixel centre, y up within the box.
            glm::vec2 p(float(x) + 0.5f - centre.x, centre.y - (float(y) + 0.5f));
            float dist = sd(p);
            // t runs from 0 at the bottom to 1 at the top. In a box 4 pixels high, the top row's
            // centre is at p.y 1.5, so t is 0.875.
            float t = box.w > 0.0f ? std::clamp((p.y + half.y) / box.w, 0.0f, 1.0f) : 0.5f;
            Color body = glm::mix(bottom, top, t);
            if (ow > 0.0f) {
                // The outline is painted over the whole shape and the body on top, inset by ow, so
                // the outline lies within the shape and shows through a translucent body. With ow
                // 4, a pixel at distance -2 stays outline and one at -5 is body. Coverage is 0.5
                // where the edge passes through a pixel centre, which smooths it.
                c.Blend(x, y, outline, std::clamp(0.5f - dist, 0.0f, 1.0f));
                c.Blend(x, y, body, std::clamp(0.5f - (dist + ow), 0.0f, 1.0f));
            } else {
                c.Blend(x, y, body, std::clamp(0.5f - dist, 0.0f, 1.0f));
            }
        }
}

// Draws text centred in box by resampling the interface font's atlas, with the outline painted
// first.
void DrawGlyphs(Pixels& c, const json& d, const glm::vec4& box) {
    std::string text = d.value("glyph", std::string());
    if (text.empty()) return;
    UiFonts& fonts = UiFonts::Get();
    ImFont* font = fonts.Font(d.value("bold", true));
    ImFontAtlas& atlas = fonts.Atlas();
    unsigned char* pixels = nullptr;
    int aw = 0, ah = 0;
    // This call also builds the atlas if that has not happened yet, so it precedes measuring and
    // glyph lookup.
    atlas.GetTexDataAsRGBA32(&pixels, &aw, &ah);
    if (!font || !pixels) return;
    Color color = ReadColor(d, "color", Colors::White);
    bool hasOutline = d.contains("outline");
    Color outline = ReadColor(d, "outline", Colors::Black);
    // Glyph outlines have whole-pixel widths: 2.7 becomes 2, and anything under 1 draws none.
    int ow = int(d.value("outlineWidth", hasOutline ? 2.0f : 0.0f));
    // Fit the text's height (and width) into the box.
    float size = d.value("size", box.w * 0.8f);
    ImVec2 ext = font->CalcTextSizeA(size, 1e9f, 0.0f, text.c_str());
    // Text wider than 95% of the box is scaled down and measured again for centring. In a 64x64
    // box the default size is 51.2; text 80 wide is scaled by 60.8 / 80 to about 38.9.
    if (ext.x > box.z * 0.95f && ext.x > 0.0f) {
        size *= box.z * 0.95f / ext.x;
        ext = font->CalcTextSizeA(size, 1e9f, 0.0f, text.c_str());
    }
    float scale = size / font->FontSize;
    float penX = box.x + (box.z - ext.x) * 0.5f;
    float penY = box.y + (box.w - ext.y) * 0.5f;
    // Bilinear lookup of the atlas alpha, which holds the glyph coverage. Texel centres sit at
    // half positions, hence the -0.5, and the clamps keep reads inside the texture.
    auto sample = [&](float u, float v) {
        float fx = u * float(aw) - 0.5f, fy = v * float(ah) - 0.5f;
        int x0 = std::clamp(int(std::floor(fx)), 0, aw - 1), y0 = std::clamp(int(std::floor(fy)), 0, ah - 1);
        int x1 = std::min(x0 + 1, aw - 1), y1 = std::min(y0 + 1, ah - 1);
        float tx = std::clamp(fx - float(x0), 0.0f, 1.0f), ty = std::clamp(fy - float(y0), 0.0f, 1.0f);
        auto a = [&](int x, int y) { return float(pixels[(size_t(y) * aw + x) * 4 + 3]) / 255.0f; };
        return (a(x0, y0) * (1 - tx) + a(x1, y0) * tx) * (1 - ty) + (a(x0, y1) * (1 - tx) + a(x1, y1) * tx) * ty;
    };
    // Draws the whole text in one colour, thickened by offset pixels on every side. Each pixel
    // takes the strongest coverage among (2 * offset + 1) squared shifted samples, 25 for offset
    // 2, so the cost grows quickly with the outline width.
    auto pass = [&](const Color& col, int offset) {
        float x = penX;
        const char* s = text.c_str();
        while (*s) {
            unsigned int cp = 0;
            // The pointer advances before the glyph check, so a character without a glyph cannot
            // stall the loop.
            s += ImTextCharFromUtf8(&cp, s, nullptr);
            const ImFontGlyph* g = font->FindGlyph(ImWchar(cp));
            if (!g) continue;
            float gx0 = x + g->X0 * scale, gy0 = penY + g->Y0 * scale, gx1 = x + g->X1 * scale, gy1 = penY + g->Y1 * scale;
            for (int py = int(std::floor(gy0)) - offset; py <= int(std::ceil(gy1)) + offset; ++py)
                for (int px = int(std::floor(gx0)) - offset; px <= int(std::ceil(gx1)) + offset; ++px) {
                    float cov = 0.0f;
                    for (int oy = -offset; oy <= offset; ++oy)
                        for (int ox = -offset; ox <= offset; ++ox) {
                            // Maps the shifted pixel centre into the glyph's rectangle. The lower
                            // bound on the size avoids a division by zero for glyphs without area,
                            // such as a space.
                            float u = (float(px - ox) + 0.5f - gx0) / std::max(gx1 - gx0, 1e-3f);
                            float v = (float(py - oy) + 0.5f - gy0) / std::max(gy1 - gy0, 1e-3f);
                            // Samples outside the glyph are dropped, since the atlas may hold a
                            // neighbouring glyph there.
                            if (u < 0 || v < 0 || u > 1 || v > 1) continue;
                            cov = std::max(cov, sample(g->U0 + (g->U1 - g->U0) * u, g->V0 + (g->V1 - g->V0) * v));
                        }
                    c.Blend(px, py, col, cov);
                }
            x += g->AdvanceX * scale;
        }
    };
    if (ow > 0) pass(outline, ow);
    pass(color, 0);
}

// Chooses glyph or shape drawing; a "glyph" key wins over "shape". The box defaults to the whole
// canvas and each key replaces one value alone: x 16 on a canvas 64 wide spans 16 to 80, and the
// part past 64 is clipped.
void DrawLayer(Pixels& c, const json& d) {
    glm::vec4 box(0.0f, 0.0f, float(c.w), float(c.h));
    if (d.contains("x")) box.x = d["x"].get<float>();
    if (d.contains("y")) box.y = d["y"].get<float>();
    if (d.contains("w")) box.z = d["w"].get<float>();
    if (d.contains("h")) box.w = d["h"].get<float>();
    if (d.contains("glyph"))
        DrawGlyphs(c, d, box);
    else
        DrawShape(c, d, box);
}
}  // namespace

SpriteRef SpriteGenerator::Generate(const json& d, SpriteAtlas& atlas, const std::string& baseDir) {
    if (!d.is_object() || !d.contains("name") || !d["name"].is_string()) {
        Log::Error("SpriteGenerator.Generate: a sprite description has no name.");
        return nullptr;
    }
    std::string name = d["name"].get<std::string>();
    try {
        glm::vec4 border(0.0f);
        if (d.contains("border") && d["border"].is_array() && d["border"].size() == 4)
            border = {d["border"][0].get<float>(), d["border"][1].get<float>(), d["border"][2].get<float>(),
                      d["border"][3].get<float>()};
        if (d.contains("file")) {
            std::filesystem::path p = d["file"].get<std::string>();
            // Relative paths start at baseDir, which LoadFile sets to the description file's own
            // folder.
            if (p.is_relative() && !baseDir.empty()) p = std::filesystem::path(baseDir) / p;
            return atlas.LoadPng(name, p.string());
        }
        int w = d.value("width", 64), h = d.value("height", 64);
        if (w <= 0 || h <= 0 || w > 1024 || h > 1024) {
            Log::Error("SpriteGenerator.Generate: sprite {0} has the size {1}x{2}, outside 1..1024.", name, w, h);
            return nullptr;
        }
        Pixels c{w, h, std::vector<float>(size_t(w) * h * 4, 0.0f)};
        // Layers are painted in list order, later ones on top. Without a list, the description
        // itself serves as the only layer.
        if (d.contains("layers") && d["layers"].is_array()) {
            for (const json& layer : d["layers"]) DrawLayer(c, layer);
        } else {
            DrawLayer(c, d);
        }
        std::vector<uint8_t> bytes(c.rgba.size());
        // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(std::clamp(c.rgba[i], 0.0f, 1.0f) * 255.0f + 0.5f);
        // Fully transparent pixels take the colour of the shape's edge, so filtering adds no dark fringe.
        Color e = ReadColor(d, "outline", ReadColor(d, "color", Colors::White));
        for (size_t i = 0; i < bytes.size(); i += 4)
            if (bytes[i + 3] == 0) {
                bytes[i] = uint8_t(e.r * 255.0f), bytes[i + 1] = uint8_t(e.g * 255.0f), bytes[i + 2] = uint8_t(e.b * 255.0f);
            }
        return atlas.Add(name, w, h, bytes, border);
    } catch (const json::exception& e) {
        Log::Error("SpriteGenerator.Generate: sprite {0} has a malformed description ({1}).", name, e.what());
        return nullptr;
    }
}

int SpriteGenerator::LoadFile(const std::string& path, SpriteAtlas& atlas) {
    std::optional<json> read = JsonReader::ReadFile(path);
    if (!read) {
        Log::Error("SpriteGenerator.LoadFile: cannot read {0}.", path);
        return 0;
    }
    json& doc = *read;
    if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_array()) {
        Log::Error("SpriteGenerator.LoadFile: {0} holds no sprite list.", path);
        return 0;
    }
    std::string baseDir = std::filesystem::path(path).parent_path().string();
    int made = 0;
    // A failed entry is not counted and does not stop the ones after it.
    for (const json& d : doc["sprites"])
        if (Generate(d, atlas, baseDir)) ++made;
    return made;
}

SpriteRef SpriteGenerator::SoftDot(SpriteAtlas& atlas) {
    // The atlas serves as the cache. Find is used because it does not log when the sprite is not
    // there yet.
    if (auto s = atlas.Find("__softdot")) return s;
    const int n = 32;
    std::vector<uint8_t> px(size_t(n) * n * 4, 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float d = glm::length(glm::vec2(float(x) + 0.5f - n * 0.5f, float(y) + 0.5f - n * 0.5f)) / (n * 0.5f);
            // Alpha falls off with the square of the closeness to the centre: halfway out it is
            // 0.25, stored as 63. The colour stays white throughout, so filtering does not darken
            // the edge.
            px[(size_t(y) * n + x) * 4 + 3] = uint8_t(std::clamp(1.0f - d, 0.0f, 1.0f) * std::clamp(1.0f - d, 0.0f, 1.0f) * 255.0f);
        }
    return atlas.Add("__softdot", n, n, px);
}

}  // namespace engine::ui
