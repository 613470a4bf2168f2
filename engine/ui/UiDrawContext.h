#pragma once
// Engine-internal: how graphics add their shapes to the interface draw list. Graphics give
// coordinates in their own rectangle's space (reference units, y up); the context maps them
// through the element's world matrix to screen pixels and flips to the draw list's y-down space.
#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>

#include "engine/render/Color.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Rect.h"

struct ImDrawList;
struct ImDrawCmd;
struct ImFont;

namespace engine::ui {

class UiDrawContext {
public:
    UiDrawContext(ImDrawList& list, int screenWidth, int screenHeight)
        : _list(list), _screenWidth(float(screenWidth)), _screenHeight(float(screenHeight)) {}
    // Leaves the list on the textured shader for whoever draws into it next.
    ~UiDrawContext();
    UiDrawContext(const UiDrawContext&) = delete;
    UiDrawContext& operator=(const UiDrawContext&) = delete;

    // A GL renderer sets a draw-list callback that switches to a shader without a texture fetch;
    // large plain-coloured shapes (the white sprite) are then drawn with it. A texture fetch is the
    // dearest step of a software rasteriser and times one changes nothing. Null: no switching.
    using DrawCallback = void (*)(const ImDrawList*, const ImDrawCmd*);
    static void SetFlatShading(DrawCallback begin);

    // Set by the renderer before each element. A projective matrix maps to clip space (world-space
    // canvases through the camera); otherwise it maps straight to screen pixels, y up.
    void Begin(const glm::mat4& localToScreen, float alpha, bool projective = false);
    float Alpha() const { return _alpha; }
    // Screen pixels per local unit (for text sizes).
    float Scale() const { return _scale; }

    // A sprite region (uv in [0, 1] of the sprite) over a local rectangle.
    void Quad(const Rect& rect, const Sprite* sprite, const glm::vec2& uv0, const glm::vec2& uv1, const Color& color);
    // An arbitrary convex polygon as a triangle fan (local points, uv in sprite space).
    void Fan(const glm::vec2* points, const glm::vec2* uvs, int count, const Sprite* sprite, const Color& color);
    // A whole texture of the backend's own (a render target, rows from the bottom) over a rectangle.
    void Texture(const Rect& rect, uintptr_t textureId, const Color& color);
    // A nine-sliced sprite.
    void Sliced(const Rect& rect, const Sprite& sprite, float pixelsPerUnit, const Color& color);
    // Text laid out in the rectangle; returns the size the text block took (local units).
    struct TextLayout {
        TextAnchor alignment;
        bool wrap;
        float lineSpacing;
        Color outline;
    };
    glm::vec2 TextRuns(const Rect& rect, const std::vector<TextRun>& runs, const TextLayout& layout);
    // Size of the laid-out text block without drawing it.
    static glm::vec2 MeasureRuns(float width, const std::vector<TextRun>& runs, const TextLayout& layout);

    // Whether a plain opaque rectangle drawn so far covers the whole screen, unclipped: everything
    // under it (the 3-D view included) cannot show.
    bool CoversScreen() const { return _coversScreen; }

    ImDrawList& List() { return _list; }
    glm::vec2 ToScreen(const glm::vec2& local) const;  // y-down pixels

private:
    void SetTexture(const Sprite* sprite);
    // The texture the glyphs are drawn from: their sprite page, or the font atlas's own texture
    // (null returned).
    const Sprite* SetFontTexture();
    void Flat(bool on);
    float FlatShapeArea() const;
    ImDrawList& _list;
    float _screenWidth;
    float _screenHeight;
    bool _projective = false;
    glm::mat4 _matrix{1.0f};
    float _alpha = 1.0f;
    float _scale = 1.0f;
    int _page = -2;
    bool _flat = false;
    bool _coversScreen = false;
};

}  // namespace engine::ui
