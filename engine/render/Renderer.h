#pragma once
// A drawing backend. The scene's RenderSystem calls it once a frame in the render phase.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

struct FrameStats {
    int meshDraws = 0;
    int transparentDraws = 0;
    int billboards = 0;
    int ribbons = 0;
    int uiVertices = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual const char* Name() const = 0;
    // Draws the 3D scene through the main camera, then every canvas on top.
    virtual void RenderFrame(Scene& scene) = 0;
    // The last drawn frame as RGBA rows from the top; false when the backend keeps no pixels.
    virtual bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) { return false; }
    const FrameStats& LastFrame() const { return _stats; }

protected:
    FrameStats _stats;
};

// Builds the same draw queues and interface draw lists as a real backend, and draws nothing.
class NullRenderer : public Renderer {
public:
    // With buildInterface false, the interface draw lists are skipped (faster headless runs).
    explicit NullRenderer(bool buildInterface = false) : _buildInterface(buildInterface) {}
    const char* Name() const override { return "null"; }
    void RenderFrame(Scene& scene) override;

private:
    bool _buildInterface;
};

// Per-scene owner of the backend; registers the render phase hook.
class RenderSystem {
public:
    static void Install(Scene& scene, std::unique_ptr<Renderer> renderer);
    static Renderer* Get(const Scene& scene);
};

// Writes RGBA rows (top first) as a PNG. False (logged) on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
