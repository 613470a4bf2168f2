#pragma once
// A fixed developer screen that shows every kind of widget and 3D primitive the engine draws. The
// golden-image test renders it, so any change to drawing shows up as a changed picture.
namespace engine {
class Scene;
}

namespace engine::ui {

class WidgetGallery {
public:
    // Builds the screen into an empty scene (camera, light, primitives, one canvas of widgets).
    static void Build(Scene& scene);
};

}  // namespace engine::ui
