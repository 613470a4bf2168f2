#pragma once
// Size of the window's drawable area in pixels. The window runner writes it; headless runs keep
// the portrait default.
namespace engine {

class Screen {
public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    static float Aspect() { return _height > 0 ? float(_width) / float(_height) : 1.0f; }
    // Ignores non-positive sizes.
    static void SetSize(int width, int height);

    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;

private:
    static inline int _width = DefaultWidth;
    static inline int _height = DefaultHeight;
};

}  // namespace engine
