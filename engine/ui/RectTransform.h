#pragma once
// The interface rectangle of an object, laid out inside its parent's rectangle by anchors, pivot,
// size and anchored position, in the canvas's reference units (y up). It sits beside the engine
// Transform: the layout pass writes the Transform's local position (the pivot relative to the
// parent's pivot), so world positions of interface objects are screen pixels for screen-space
// canvases. A Transform moved by other code (a tween, SetPosition) is taken back into the
// anchored position at the next layout pass.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutGroup;
class RectMask2D;

enum class Axis { Horizontal, Vertical };

class RectTransform : public Component {
public:
    const glm::vec2& AnchorMin() const { return _anchorMin; }
    const glm::vec2& AnchorMax() const { return _anchorMax; }
    const glm::vec2& Pivot() const { return _pivot; }
    const glm::vec2& SizeDelta() const { return _sizeDelta; }
    const glm::vec2& AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchorMin(const glm::vec2& v) { _anchorMin = v; }
    void SetAnchorMax(const glm::vec2& v) { _anchorMax = v; }
    void SetAnchors(const glm::vec2& min, const glm::vec2& max) { _anchorMin = min; _anchorMax = max; }
    void SetPivot(const glm::vec2& v) { _pivot = v; }
    void SetSizeDelta(const glm::vec2& v) { _sizeDelta = v; }
    void SetAnchoredPosition(const glm::vec2& v);

    // Anchors to the parent's corners with the given insets (left, bottom, right, top).
    void Stretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);
    // Anchors and pivot at one point of the parent, with a fixed size and offset.
    void Place(const glm::vec2& anchor, const glm::vec2& size, const glm::vec2& position = glm::vec2(0.0f),
               const glm::vec2& pivot = glm::vec2(0.5f));
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(int edge, float inset, float size);  // 0 left, 1 right, 2 top, 3 bottom

    // The rectangle in its own space, relative to the pivot (reference units), as of the last
    // layout pass, or computed now against the current parent when asked before one.
    Rect GetRect() const;
    glm::vec2 Size() const { return GetRect().Size(); }

    // Corners in world space (screen pixels for screen-space canvases): bottom-left, top-left,
    // top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // Screen-space bounding rectangle in pixels (origin bottom-left).
    Rect ScreenRect() const;
    glm::vec2 ScreenCenter() const { return ScreenRect().Center(); }
    // True when the screen point falls inside the (possibly rotated or scaled) rectangle.
    bool ContainsScreenPoint(const glm::vec2& screen) const;

    // Moves the pivot to a world position by changing the anchored position.
    void SetWorldPosition(const glm::vec3& world);

    RectTransform* ParentRect() const;
    // The nearest canvas at or above this object.
    Canvas* GetCanvas() const;

    // Layout pass: lays this rectangle out inside the parent's rectangle and writes the Transform.
    void ApplyLayout(const Rect& parentRect);
    // Layout pass of a root canvas: its rectangle is its size delta around its pivot; the
    // Transform is left to the canvas.
    void ApplyRootLayout();
    // Layout of this object's subtree now (ancestors must be laid out).
    void ForceUpdateRectTransforms();
    uint64_t LayoutVersion() const { return _layoutVersion; }

    // Layout pass: this object's interface components, looked up again only when its component
    // list changed or one of them was destroyed.
    struct LayoutParts {
        uint64_t componentsVersion = 0;
        bool valid = false;
        ContentSizeFitter* fitter = nullptr;
        Canvas* canvas = nullptr;
        CanvasGroup* group = nullptr;
        LayoutGroup* layout = nullptr;
        RectMask2D* mask = nullptr;
        std::vector<Graphic*> graphics;
    };
    const LayoutParts& Parts();

private:
    LayoutParts _parts;
    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _sizeDelta{100.0f, 100.0f};
    glm::vec2 _anchoredPosition{0.0f};
    Rect _rect;
    bool _laidOut = false;
    glm::vec2 _writtenLocal{0.0f};
    bool _written = false;
    uint64_t _layoutVersion = 0;
};

}  // namespace engine::ui
