#pragma once
// A canvas draws the interface objects below it. Root canvases scale from a reference resolution
// to the screen; nested canvases that override sorting take their own sorting order. Canvases are
// drawn and hit-tested in sorting order (higher on top). A disabled root canvas hides its
// subtree; a disabled nested canvas does not count, its subtree draws with its parent.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{540.0f, 960.0f};
    // 0 matches width, 1 matches height, blended logarithmically between.
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1.0f;
    // World-space canvases: world units per reference unit.
    float worldScale = 0.01f;

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool on) { _overrideSorting = on; }

    bool IsRootCanvas() const;
    Canvas* RootCanvas() const;
    // The order this canvas draws at: its own for root and overriding canvases, else its parent's.
    int EffectiveSortingOrder() const;
    // Screen pixels per reference unit (root canvases; nested ones report their root's).
    float ScaleFactor() const;
    static float ComputeScaleFactor(ScaleMode mode, const glm::vec2& reference, float match, float constant,
                                    int screenWidth, int screenHeight);
    // Enabled and its object active.
    bool IsVisible() const;

    RectTransform* Rect() const;

    // The enabled, active root canvases of a scene in drawing order: by sorting order, then by
    // their place in the hierarchy.
    static std::vector<Canvas*> EnabledRoots(const Scene& scene);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int _sortingOrder = 0;
    bool _overrideSorting = false;
};

}  // namespace engine::ui
