#pragma once
// Engine-internal: lays out every visible canvas and turns the scene's interface into ImGui draw
// lists, canvases in sorting order. Backends draw the result; the null renderer and the benchmarks
// only build it.
#include <memory>
#include <vector>

struct ImDrawData;
struct ImDrawList;

namespace engine {
class Scene;
class Camera;
}

namespace engine::ui {

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();

    // Lays out and builds the draw lists for a screen of the given pixel size.
    void Build(Scene& scene, int width, int height);
    ImDrawData* DrawData();
    int VertexCount() const;
    // An opaque plain rectangle of the last build covers the whole screen (the 3-D view under it
    // need not be drawn). Only set where flat shading is on, so only a GL renderer sees it.
    bool CoversScreen() const { return _coversScreen; }
    int ElementCount() const { return _elements; }

private:
    void AddWorldLabels(Scene& scene, ImDrawList& list, int width, int height);
    std::unique_ptr<ImDrawList> _list;
    std::unique_ptr<ImDrawData> _data;
    std::vector<ImDrawList*> _lists;
    int _elements = 0;
    bool _coversScreen = false;
};

}  // namespace engine::ui
