/*
 * Converts shapes and text in local coordinates into vertices, indices and state changes of an
 * ImGui draw list. Begin sets the matrix, alpha and scale that the following draw calls use, so it
 * comes before an element's shapes. Each shape is mapped with ToScreen, picks its shader through
 * Flat and its texture through SetTexture, and only then writes its primitives; Sliced does this
 * by way of Quad. The fields _page and _flat mirror the state last put into the list so that
 * repeated switches can be skipped, and must change together with it.
 */
#include "engine/ui/UiDrawContext.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiFonts.h"

namespace engine::ui {

namespace {
// Shared by all contexts. While it is null, Flat(true) does nothing and _flat stays false.
UiDrawContext::DrawCallback g_flatShading = nullptr;

// Plain shapes smaller than this share of the screen stay on whichever shader is current: the
// white sprite read through the texture gives the same pixels. Switching shaders costs a draw
// command and a state reset each way on the thread that issues the draws (the rasteriser's
// threads read the texture in parallel), dearer than the texture reads of all but the largest
// shapes; a screen-wide panel still switches.
constexpr float kFlatShapeShare = 0.25f;

// Shoelace formula. The modulo closes the polygon and the absolute value makes the winding
// irrelevant: a 10 by 10 square sums to 200 and gives 100.
float PolygonArea(const ImVec2* p, int count) {
    float twice = 0.0f;
    for (int i = 0; i < count; ++i) {
        const ImVec2& a = p[i];
        const ImVec2& b = p[(i + 1) % count];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) * 0.5f;
}

// The element's alpha multiplies the colour's own. Callers read the top byte of the result to drop
// shapes that would be invisible.
ImU32 Pack(const Color& c, float alpha) {
    Color k = c;
    k.a *= alpha;
    return PackColor(k);
}

// Atlas coordinates of a point of the sprite given in sprite space (v up).
ImVec2 AtlasUv(const Sprite* s, const glm::vec2& uv) {
    // Without a sprite only v is flipped.
    if (!s) return ImVec2(uv.x, 1.0f - uv.y);
    // v is measured back from uvMax.y: with uvMin.y = 0.25 and uvMax.y = 0.5, v = 0 gives 0.5 and
    // v = 1 gives 0.25.
    return ImVec2(s->uvMin.x + uv.x * (s->uvMax.x - s->uvMin.x), s->uvMax.y - uv.y * (s->uvMax.y - s->uvMin.y));
}

// A word, a stretch of spaces or one newline. It views the run's text and points at the run, so
// the vector of runs must outlive the pieces and lines made from it.
struct Piece {
    std::string_view text;
    const TextRun* run;
    float width;
    bool space;
    bool newline;
};

struct Line {
    std::vector<Piece> pieces;
    float width = 0.0f;
    float height = 0.0f;
    float ascent = 0.0f;
};

// First cuts the runs into pieces and measures them, then fills lines greedily. Pieces never span
// two runs, so a wrap can also fall where the style changes inside a word.
std::vector<Line> Layout(float width, const std::vector<TextRun>& runs, const UiDrawContext::TextLayout& layout) {
    std::vector<Piece> pieces;
    for (const TextRun& r : runs) {
        ImFont* f = UiFonts::Get().Font(r.bold);
        std::string_view t = r.text;
        size_t i = 0;
        while (i < t.size()) {
            Piece p{};
            p.run = &r;
            if (t[i] == '\n') {
                p.newline = true;
                p.text = t.substr(i, 1);
                ++i;
            } else {
                bool space = t[i] == ' ';
                size_t j = i;
                while (j < t.size() && t[j] != '\n' && (t[j] == ' ') == space) ++j;
                p.text = t.substr(i, j - i);
                p.space = space;
                i = j;
            }
            if (!p.newline && f)
                p.width = f->CalcTextSizeA(r.size, 1e9f, 0.0f, p.text.data(), p.text.data() + p.text.size()).x;
            pieces.push_back(p);
        }
    }
    std::vector<Line> lines(1);
    // Ends the current line and starts a new one. Growing the vector can move the lines, so
    // pointers to them must be fetched again afterwards.
    auto close = [&](const TextRun* r) {
        Line& l = lines.back();
        // Trailing spaces take no room at a wrap.
        while (!l.pieces.empty() && l.pieces.back().space) {
            l.width -= l.pieces.back().width;
            l.pieces.pop_back();
        }
        // A line with nothing on it, such as the one between two newlines, takes its height from
        // the run that ended it: size 20 gives height 20 and ascent 16.
        if (l.height == 0.0f && r) {
            l.height = r->size;
            l.ascent = r->size * 0.8f;
        }
        lines.emplace_back();
    };
    for (const Piece& p : pieces) {
        Line* l = &lines.back();
        if (p.newline) {
            close(p.run);
            continue;
        }
        // An empty line never wraps, so a word wider than the box stays whole on a line of its
        // own. At width 100, a line of 60 and a word of 45 make 105 and wrap; the 0.01 absorbs
        // rounding.
        if (layout.wrap && !p.space && !l->pieces.empty() && l->width + p.width > width + 0.01f) {
            close(p.run);
            l = &lines.back();
        }
        // Spaces that would start a later line are dropped, after a newline as well as after a
        // wrap. The first line keeps its leading spaces.
        if (p.space && l->pieces.empty() && lines.size() > 1) continue;
        l->pieces.push_back(p);
        l->width += p.width;
        ImFont* f = UiFonts::Get().Font(p.run->bold);
        float ascent = f ? f->Ascent * p.run->size / UiFonts::BakeSize : p.run->size * 0.8f;
        l->height = std::max(l->height, p.run->size);
        l->ascent = std::max(l->ascent, ascent);
    }
    // A final newline leaves an empty last line, which takes no room: "a" followed by a newline
    // measures as one line. Empty input keeps its single line of height zero.
    if (lines.back().pieces.empty() && lines.size() > 1 && lines.back().height == 0.0f) lines.pop_back();
    return lines;
}

glm::vec2 BlockSize(const std::vector<Line>& lines, float spacing) {
    glm::vec2 s(0.0f);
    for (const Line& l : lines) {
        s.x = std::max(s.x, l.width);
        s.y += l.height * spacing;
    }
    return s;
}
}  // namespace

// The matrix and the projective flag are stored first because ToScreen reads them when the scale
// is measured.
void UiDrawContext::Begin(const glm::mat4& localToScreen, float alpha, bool projective) {
    _matrix = localToScreen;
    _alpha = alpha;
    _projective = projective;
    if (projective) {
        // Under a projection the scale is the vertical pixel distance between two points one local
        // unit apart, taken at the element's origin.
        glm::vec2 a = ToScreen({0, 0}), b = ToScreen({0, 1});
        _scale = std::abs(a.y - b.y);
    } else {
        // The second column is the image of the local y axis: a matrix that doubles y gives two
        // pixels per unit.
        _scale = glm::length(glm::vec3(localToScreen[1]));
    }
}

glm::vec2 UiDrawContext::ToScreen(const glm::vec2& local) const {
    glm::vec4 p = _matrix * glm::vec4(local, 0.0f, 1.0f);
    if (_projective) {
        // Keeps the division finite when the point lies on the camera's plane.
        float w = std::abs(p.w) > 1e-6f ? p.w : 1e-6f;
        // Maps -1..1 to pixels and flips y: on an 800 by 600 screen, (0, 1) after the division
        // lands at (400, 0), the middle of the top edge.
        return {(p.x / w * 0.5f + 0.5f) * _screenWidth, _screenHeight - (p.y / w * 0.5f + 0.5f) * _screenHeight};
    }
    return {p.x, _screenHeight - p.y};
}

UiDrawContext::~UiDrawContext() { Flat(false); }

void UiDrawContext::SetFlatShading(DrawCallback begin) { g_flatShading = begin; }

float UiDrawContext::FlatShapeArea() const { return kFlatShapeShare * _screenWidth * _screenHeight; }

// Switching is recorded as a callback in the list, so it takes effect in order with the shapes
// around it.
void UiDrawContext::Flat(bool on) {
    if (on == _flat || (on && !g_flatShading)) return;
    _list.AddCallback(on ? g_flatShading : ImDrawCallback_ResetRenderState, nullptr);
    _flat = on;
}

// Besides real pages, _page is -1 for no sprite (drawn with page 0), -2 while nothing has been
// pushed, -3 for the font atlas and -4 for a texture bound by Texture(). The previous entry is
// popped before a push, so this context holds at most one on the list's stack.
void UiDrawContext::SetTexture(const Sprite* sprite) {
    int page = sprite ? sprite->page : -1;
    if (page == _page) return;
    if (_page != -2) _list.PopTextureID();
    _list.PushTextureID(reinterpret_cast<ImTextureID>(SpriteAtlas::Shared().TextureId(std::max(page, 0))));
    _page = page;
}

// A null result tells the caller that the glyph vertices keep their font atlas coordinates;
// otherwise they must be remapped to the returned sprite.
const Sprite* UiDrawContext::SetFontTexture() {
    Flat(false);
    if (const Sprite* glyphs = UiFonts::Get().GlyphSprite()) {
        SetTexture(glyphs);
        return glyphs;
    }
    if (_page == -3) return nullptr;
    if (_page != -2) _list.PopTextureID();
    _list.PushTextureID(UiFonts::Get().Atlas().TexID);
    _page = -3;
    return nullptr;
}

void UiDrawContext::Quad(const Rect& rect, const Sprite* sprite, const glm::vec2& uv0, const glm::vec2& uv1,
                         const Color& color) {
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    ImU32 col = Pack(color, _alpha);
    if ((col >> 24) == 0) return;
    auto s = [&](float x, float y) {
        glm::vec2 p = ToScreen({x, y});
        return ImVec2(p.x, p.y);
    };
    const ImVec2 corners[4] = {s(rect.x, rect.y), s(rect.x + rect.width, rect.y), s(rect.x + rect.width, rect.y + rect.height),
                               s(rect.x, rect.y + rect.height)};
    // Holds a reference for the rest of the call, since sprite becomes a plain pointer into it.
    SpriteRef white;
    if (!sprite) {
        // Once the flat shader is on, plain shapes of any size stay on it. From the textured
        // shader a shape must reach the threshold, which is 120000 square pixels on an 800 by 600
        // screen.
        Flat(_flat || PolygonArea(corners, 4) >= FlatShapeArea());
        white = SpriteAtlas::Shared().White();
        sprite = white.get();
    } else {
        Flat(false);
    }
    SetTexture(sprite);
    // Tested only while the flat shader is on, so with no callback installed the flag stays false.
    // Once set it holds for the life of the context.
    if (_flat && (col >> 24) == 0xff && !_projective && !_coversScreen) {
        // Corners in order: an axis-aligned rectangle shares x and y pairwise.
        const ImVec2 &a = corners[0], &b = corners[1], &c = corners[2], &d = corners[3];
        ImVec2 clipMin = _list.GetClipRectMin(), clipMax = _list.GetClipRectMax();
        bool aligned = a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x;
        float minX = std::min(a.x, c.x), maxX = std::max(a.x, c.x), minY = std::min(a.y, c.y), maxY = std::max(a.y, c.y);
        // A rotated rectangle, one that falls short of an edge, or one cut by a clip rectangle
        // leaves part of the screen showing and does not count.
        _coversScreen = aligned && minX <= 0.0f && minY <= 0.0f && maxX >= _screenWidth && maxY >= _screenHeight &&
                        clipMin.x <= 0.0f && clipMin.y <= 0.0f && clipMax.x >= _screenWidth && clipMax.y >= _screenHeight;
    }
    _list.PrimReserve(6, 4);
    _list.PrimQuadUV(corners[0], corners[1], corners[2], corners[3], AtlasUv(sprite, uv0), AtlasUv(sprite, {uv1.x, uv0.y}),
                     AtlasUv(sprite, uv1), AtlasUv(sprite, {uv0.x, uv1.y}), col);
}

void UiDrawContext::Texture(const Rect& rect, uintptr_t textureId, const Color& color) {
    if (rect.width <= 0.0f || rect.height <= 0.0f || textureId == 0) return;
    ImU32 col = Pack(color, _alpha);
    if ((col >> 24) == 0) return;
    Flat(false);
    // The value -4 does not say which texture is bound, so each call pushes its own, even when the
    // same one is drawn twice running.
    if (_page != -2) _list.PopTextureID();
    _list.PushTextureID(reinterpret_cast<ImTextureID>(textureId));
    _page = -4;  // the next sprite or text binds its own texture again
    auto s = [&](float x, float y) {
        glm::vec2 p = ToScreen({x, y});
        return ImVec2(p.x, p.y);
    };
    _list.PrimReserve(6, 4);
    // GL rows run from the bottom: v = 0 is the rectangle's lower edge.
    _list.PrimQuadUV(s(rect.x, rect.y), s(rect.x + rect.width, rect.y), s(rect.x + rect.width, rect.y + rect.height),
                     s(rect.x, rect.y + rect.height), ImVec2(0, 0), ImVec2(1, 0), ImVec2(1, 1), ImVec2(0, 1), col);
}

void UiDrawContext::Fan(const glm::vec2* points, const glm::vec2* uvs, int count, const Sprite* sprite,
                        const Color& color) {
    if (count < 3) return;
    ImU32 col = Pack(color, _alpha);
    if ((col >> 24) == 0) return;
    std::vector<ImVec2> screen(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        glm::vec2 p = ToScreen(points[i]);
        screen[size_t(i)] = ImVec2(p.x, p.y);
    }
    SpriteRef white;
    if (!sprite) {
        Flat(_flat || PolygonArea(screen.data(), count) >= FlatShapeArea());
        white = SpriteAtlas::Shared().White();
        sprite = white.get();
    } else {
        Flat(false);
    }
    SetTexture(sprite);
    _list.PrimReserve((count - 2) * 3, count);
    // Read before the vertices are written, because each PrimWriteVtx advances the index.
    ImDrawIdx base = ImDrawIdx(_list._VtxCurrentIdx);
    for (int i = 0; i < count; ++i) _list.PrimWriteVtx(screen[size_t(i)], AtlasUv(sprite, uvs[i]), col);
    // Each triangle shares the first point: four points give 0, 1, 2 and 0, 2, 3, the six indices
    // reserved above. This covers the shape correctly only when it is convex.
    for (int i = 1; i + 1 < count; ++i) {
        _list.PrimWriteIdx(base);
        _list.PrimWriteIdx(ImDrawIdx(base + i));
        _list.PrimWriteIdx(ImDrawIdx(base + i + 1));
    }
}

void UiDrawContext::Sliced(const Rect& rect, const Sprite& sprite, float pixelsPerUnit, const Color& color) {
    float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    // Borders in local units, shrunk together when the rectangle is smaller than they are.
    float l = sprite.border.x / ppu, b = sprite.border.y / ppu, r = sprite.border.z / ppu, t = sprite.border.w / ppu;
    // Left and right borders of 10 in a width of 10 give a factor of 0.5, so each becomes 5 and
    // the middle column has no width; Quad then drops it.
    float sx = (l + r) > rect.width && (l + r) > 0.0f ? rect.width / (l + r) : 1.0f;
    float sy = (b + t) > rect.height && (b + t) > 0.0f ? rect.height / (b + t) : 1.0f;
    l *= sx, r *= sx, b *= sy, t *= sy;
    float xs[4] = {rect.x, rect.x + l, rect.x + rect.width - r, rect.x + rect.width};
    float ys[4] = {rect.y, rect.y + b, rect.y + rect.height - t, rect.y + rect.height};
    float w = float(std::max(sprite.width, 1)), h = float(std::max(sprite.height, 1));
    // Texture cuts use the unshrunk borders in sprite pixels, so a shrunken corner still shows its
    // whole artwork. A border of 16 in a width of 64 cuts at 0.25.
    float us[4] = {0.0f, sprite.border.x / w, 1.0f - sprite.border.z / w, 1.0f};
    float vs[4] = {0.0f, sprite.border.y / h, 1.0f - sprite.border.w / h, 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect piece{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // A white centre reads the same as the plain white sprite (and a panel's centre is most of it).
            if (i == 1 && j == 1 && sprite.whiteCentre)
                Quad(piece, nullptr, {0, 0}, {1, 1}, color);
            else
                Quad(piece, &sprite, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color);
        }
}

// Uses the same Layout as TextRuns, so equal width, runs and settings give the size that drawing
// returns.
glm::vec2 UiDrawContext::MeasureRuns(float width, const std::vector<TextRun>& runs, const TextLayout& layout) {
    auto lines = Layout(width, runs, layout);
    return BlockSize(lines, layout.lineSpacing);
}

glm::vec2 UiDrawContext::TextRuns(const Rect& rect, const std::vector<TextRun>& runs, const TextLayout& layout) {
    auto lines = Layout(rect.width, runs, layout);
    glm::vec2 block = BlockSize(lines, layout.lineSpacing);
    glm::vec2 align = AnchorFractions(layout.alignment);
    const Sprite* glyphs = SetFontTexture();
    // Top edge of the block. In a rectangle from 0 to 100 with a block of 40, a fraction of 1
    // gives 100, 0.5 gives 70 and 0 gives 40.
    float top = rect.y + rect.height - (rect.height - block.y) * (1.0f - align.y);
    bool outline = layout.outline.a > 0.0f;
    for (const Line& line : lines) {
        float x = rect.x + (rect.width - line.width) * align.x;
        // Extra line spacing is split evenly above and below. Height 20, spacing 1.5 and ascent 16
        // put the baseline 16 + 5 = 21 below the top.
        float baseline = top - line.ascent - (line.height * layout.lineSpacing - line.height) * 0.5f;
        for (const Piece& p : line.pieces) {
            if (!p.space) {
                ImFont* f = UiFonts::Get().Font(p.run->bold);
                float ascent = f->Ascent * p.run->size / UiFonts::BakeSize;
                // RenderText wants the upper left corner of the text, so the font's own ascent is
                // added back to the baseline. Pieces of different sizes thus share one baseline.
                glm::vec2 origin = ToScreen({x, baseline + ascent});
                float px = p.run->size * _scale;
                const char* b = p.text.data();
                const char* e = b + p.text.size();
                // Wide enough to leave the cutting to the list's own clip rectangle.
                ImVec4 clip(-1e5f, -1e5f, 1e5f, 1e5f);
                // Marks where this piece's vertices begin, before the outline, so that outline and
                // fill are both remapped below.
                const int first = _list.VtxBuffer.Size;
                if (outline) {
                    ImU32 oc = Pack(layout.outline, _alpha * p.run->color.a);
                    // The outline is eight shifted copies drawn before the fill, which then covers
                    // their middle. The shift is 6% of the pixel size but at least one pixel: 50
                    // pixels give 3.
                    float d = std::max(1.0f, px * 0.06f);
                    const float offs[8][2] = {{-d, 0}, {d, 0}, {0, -d}, {0, d}, {-d, -d}, {d, d}, {-d, d}, {d, -d}};
                    for (auto& o : offs) f->RenderText(&_list, px, ImVec2(origin.x + o[0], origin.y + o[1]), oc, clip, b, e);
                }
                f->RenderText(&_list, px, ImVec2(origin.x, origin.y), Pack(p.run->color, _alpha), clip, b, e);
                if (glyphs) UiFonts::MapToGlyphSprite(_list, first, *glyphs);
            }
            x += p.width;
        }
        top -= line.height * layout.lineSpacing;
    }
    return block;
}

}  // namespace engine::ui
