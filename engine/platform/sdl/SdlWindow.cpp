/*
 * Owns an SDL window and its GL context, feeds input to a scene's event system and paces frames.
 * Open has to succeed before DrawableSize, Swap or PollEvents, which hand the stored window to
 * SDL. PollEvents turns mouse and finger positions into drawable pixels with y up and tags them
 * with a pointer id, 0 for the mouse and one from PointerForFinger for a touch. The held button
 * and the finger ids live on between polls and are reset on focus loss. Pace keeps its own
 * deadline from call to call, independent of Swap.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"

namespace engine {

// Releases in reverse order of creation, since the context belongs to the window and both need the
// video subsystem. An object that holds neither must not quit the subsystem, because it has no
// start of its own to balance.
SdlWindow::~SdlWindow() {
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
    if (_window || _context) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::Open(const std::string& title, int width, int height) {
    // One source per touch: no mouse events from touches and no touches from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Asks X11 window managers not to suspend the compositor for this window; SDL reads the hint
    // while creating it.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("SdlWindow.Open: the video system did not start: {0}", SDL_GetError());
        return false;
    }
    // GL attributes apply to windows and contexts created afterwards, so they have to be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        Log::Error("SdlWindow.Open: no window ({0}).", SDL_GetError());
        // No member is set yet, so the destructor would not undo the subsystem start; it is
        // balanced here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    _window = w;
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        Log::Error("SdlWindow.Open: no OpenGL 3.3 core context ({0}).", SDL_GetError());
        // _window is already stored, so the destructor frees the window and quits the subsystem.
        return false;
    }
    _context = ctx;
    SDL_GL_MakeCurrent(w, ctx);
    // The frame rate is paced by us; vsync would tie it to a display the offscreen driver lacks.
    SDL_GL_SetSwapInterval(0);
    SDL_StartTextInput();
    Log::Info("SdlWindow: {0}x{1} on the {2} video driver.", width, height, VideoDriver());
    return true;
}

const char* SdlWindow::VideoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "?";
}

void SdlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(_window), &width, &height);
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window)); }

// Holds an absolute deadline that moves on by one period per call, so small oversleeps do not add
// up. At 60 fps and a counter of 1,000,000,000 ticks per second, the period is 16,666,666 ticks.
void SdlWindow::Pace(int fps) {
    if (fps <= 0) return;
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 period = freq / Uint64(fps);
    Uint64 now = SDL_GetPerformanceCounter();
    // On the first call, or when more than one period late, the schedule restarts from now;
    // otherwise a long stall would be followed by a burst of frames without any wait.
    if (_nextFrameTicks == 0 || now > _nextFrameTicks + period) _nextFrameTicks = now;
    _nextFrameTicks += period;
    while (true) {
        now = SDL_GetPerformanceCounter();
        if (now >= _nextFrameTicks) break;
        Uint64 leftMs = (_nextFrameTicks - now) * 1000 / freq;
        // SDL_Delay may oversleep, so it stops a millisecond short and the loop spins through the
        // rest: with 5 ms left it sleeps 4.
        if (leftMs > 1) SDL_Delay(Uint32(leftMs - 1));
    }
}

// Returns the id a finger already has, or assigns one that it keeps until it lifts or focus is
// lost. With ids 1 and 3 in use, a new finger gets 2.
int SdlWindow::PointerForFinger(long long fingerId) {
    auto it = _fingers.find(fingerId);
    if (it != _fingers.end()) return it->second;
    // Fingers take the smallest free id from 1; 0 is the mouse.
    int id = 1;
    while (true) {
        bool taken = false;
        for (auto& [f, p] : _fingers) taken = taken || p == id;
        if (!taken) break;
        ++id;
    }
    _fingers[fingerId] = id;
    return id;
}

bool SdlWindow::PollEvents(Scene& scene, const Callbacks& cb) {
    ui::EventSystem& events = ui::EventSystem::Of(scene);
    int w = 0, h = 0;
    DrawableSize(w, h);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(_window), &ww, &wh);
    // On a high-density display the drawable is larger than the window: 1080 pixels over 540
    // window units gives a scale of 2. A zero window size falls back to 1 instead of dividing by
    // zero.
    float sx = ww > 0 ? float(w) / float(ww) : 1.0f, sy = wh > 0 ? float(h) / float(wh) : 1.0f;
    // Window coordinates (y down) to drawable pixels with the origin at the bottom.
    auto toScreen = [&](int x, int y) { return glm::vec2(float(x) * sx, float(h) - float(y) * sy); };
    bool open = true;
    SDL_Event e;
    // A quit request does not end the loop; the events queued behind it are still handled.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                if (cb.onQuit) cb.onQuit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // The matching release may never arrive once focus is gone, so the contacts
                    // are cancelled in the event system and forgotten here together; otherwise a
                    // button or finger could stay held.
                    events.CancelAll();
                    _mouseDown = false;
                    _fingers.clear();
                    if (cb.onFocus) cb.onFocus(false);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    if (cb.onFocus) cb.onFocus(true);
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    DrawableSize(w, h);
                    if (cb.onResize) cb.onResize(w, h);
                } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    open = false;
                    if (cb.onQuit) cb.onQuit();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                _mouseDown = true;
                events.PointerDown(0, toScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                _mouseDown = false;
                events.PointerUp(0, toScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                // Motion counts only while the left button is held, so hovering produces no
                // pointer moves.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
                events.PointerMove(0, toScreen(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                // Finger positions are fractions of the window with y down, so they scale by the
                // drawable size directly: y 0.25 at height 960 becomes 720 from the bottom.
                glm::vec2 p(e.tfinger.x * float(w), float(h) - e.tfinger.y * float(h));
                int id = PointerForFinger(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) {
                    events.PointerDown(id, p);
                } else if (e.type == SDL_FINGERMOTION) {
                    events.PointerMove(id, p);
                } else {
                    events.PointerUp(id, p);
                    // The id is freed only after PointerUp has used it; the next finger down may
                    // then take it.
                    _fingers.erase(e.tfinger.fingerId);
                }
                break;
            }
            case SDL_TEXTINPUT:
                events.TextInput(e.text.text);
                break;
            case SDL_KEYDOWN:
                // Text input events carry typed text only, so the editing keys are picked out of
                // the key presses.
                if (e.key.keysym.sym == SDLK_BACKSPACE) events.KeyInput(ui::EventSystem::EditKey::Backspace);
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                    events.KeyInput(ui::EventSystem::EditKey::Enter);
                if (e.key.keysym.sym == SDLK_ESCAPE) events.KeyInput(ui::EventSystem::EditKey::Escape);
                break;
            default:
                break;
        }
    }
    return open;
}

}  // namespace engine
