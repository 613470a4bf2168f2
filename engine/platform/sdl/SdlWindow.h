#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, portrait 540x960 and resizable. It
// turns mouse, finger and text events into pointer input for the scene's event system (the mouse
// is one finger; mouse events that SDL makes from touches are dropped, so a touch counts once).
#include <functional>
#include <string>
#include <unordered_map>

namespace engine {

class Scene;

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False (logged) when no window or no GL 3.3 core context can be made.
    bool Open(const std::string& title, int width, int height);

    struct Callbacks {
        std::function<void()> onQuit;
        std::function<void(bool)> onFocus;
        std::function<void(int, int)> onResize;  // drawable pixels
    };
    // Handles every pending event; false once the window was asked to close.
    bool PollEvents(Scene& scene, const Callbacks& callbacks);
    void Swap();
    void DrawableSize(int& width, int& height) const;
    // Sleeps until the next frame of the target rate is due; 0 or less does not wait.
    void Pace(int framesPerSecond);
    const char* VideoDriver() const;

private:
    int PointerForFinger(long long fingerId);
    void* _window = nullptr;
    void* _context = nullptr;
    unsigned long long _nextFrameTicks = 0;
    std::unordered_map<long long, int> _fingers;
    bool _mouseDown = false;
};

}  // namespace engine
