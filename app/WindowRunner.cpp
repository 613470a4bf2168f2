// The windowed run: an SDL window with the OpenGL renderer, frames paced at the application's
// target rate. With --frames N the run is deterministic (fixed frame delta, no pacing), ends after
// N frames and, with --screenshot FILE, writes the last frame as a PNG.
#include "GameHost.h"
#include "engine/core/Log.h"

#ifdef GAME_HAS_WINDOW
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numeric>
#include <vector>

#include "AutomationDriver.h"
#include "FramePresenter.h"
#include "engine/ui/Automation.h"

#include "engine/audio/Audio.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/platform/Application.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/WidgetGallery.h"

namespace {
double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
}  // namespace

namespace {
constexpr int kWidth = 540;
constexpr int kHeight = 960;
// Frames slower than this (a stall, a debugger) advance the game by this much only.
constexpr float kMaxFrameDelta = 0.1f;
}  // namespace

int RunWindowed(GameHost& host) {
    const AppOptions& o = host.Options();
    engine::SdlWindow window;
    if (!window.Open("Dungeon", kWidth, kHeight)) {
        engine::Log::Error("RunWindowed: no window could be opened; try --headless.");
        return 3;
    }
    auto owned = std::make_unique<engine::GlRenderer>();
    engine::GlRenderer* gl = owned.get();
    if (!gl->Init()) return 3;
    int w = kWidth, h = kHeight;
    window.DrawableSize(w, h);
    engine::Screen::SetSize(w, h);
    gl->SetViewport(w, h);
    // Sound through SDL2_mixer; without a sound card it falls back to the dummy driver.
    engine::Audio::SetBackend(std::make_unique<engine::SdlAudioBackend>());
    struct AudioOff {
        ~AudioOff() { engine::Audio::Reset(); }
    } audioOff;
    // GAME_WIDGET_GALLERY=1 shows the engine's widget gallery instead of the game (golden images).
    std::unique_ptr<engine::Scene> gallery;
    if (const char* g = std::getenv("GAME_WIDGET_GALLERY"); g && *g && *g != '0') {
        gallery = std::make_unique<engine::Scene>();
        gallery->MakeCurrent();
        engine::ui::WidgetGallery::Build(*gallery);
    }
    engine::Scene& scene = gallery ? *gallery : host.Scene();
    engine::RenderSystem::Install(scene, std::move(owned));
    engine::ui::EventSystem::Of(scene);
    // Each frame is shown when the next step reaches its drawing (or at once where the loop has
    // time to spare), so llvmpipe rasterises it while the next step is simulated.
    FramePresenter presenter(scene, [gl] { gl->Flush(); }, [gl, &window] {
        gl->WaitFlushed();
        window.Swap();
    });

    engine::SdlWindow::Callbacks callbacks;
    bool quit = false;
    callbacks.onQuit = [&] { quit = true; };
    callbacks.onFocus = [&](bool focused) { host.OnFocus(focused); };
    callbacks.onResize = [&](int nw, int nh) {
        engine::Screen::SetSize(nw, nh);
        gl->SetViewport(nw, nh);
    };

    // A script drives the frames itself; the window only shows them (and the screenshots are real).
    if (!o.automationScript.empty() && !gallery) {
        AutomationDriver driver(host, std::cout);
        // The presenter shows the previous frame just before the next one is drawn, so a
        // screenshot taken between the two still reads the frame the script last advanced.
        // GAME_FRAME_TIMING: each scripted frame from its step to its finished drawing (the script's
        // commands between frames count too; the first ten frames are left out).
        const bool timing = std::getenv("GAME_FRAME_TIMING") != nullptr;
        double seconds = 0.0, cpuSeconds = 0.0, mainSeconds = 0.0;
        int frames = 0, timed = 0;
        std::vector<double> frameMs, frameCpuMs;
        auto start = std::chrono::steady_clock::now();
        double cpuStart = 0.0, mainStart = 0.0;
        driver.SetBeforeFrame([&] {
            if (presenter.Waiting() && timing) {
                gl->Finish();
                if (++frames > 10) {
                    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                    double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
                    seconds += s;
                    cpuSeconds += cpu;
                    mainSeconds += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainStart;
                    frameMs.push_back(s * 1000.0);
                    frameCpuMs.push_back(cpu * 1000.0);
                    ++timed;
                }
            }
            if (!window.PollEvents(scene, callbacks) || quit) engine::Application::Quit();
            start = std::chrono::steady_clock::now();
            if (timing) {
                cpuStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
                mainStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            }
        });
        // The timing command reports the frames since its last call and starts counting again.
        if (timing)
            driver.SetFrameTiming([&] {
                AutomationDriver::FrameTiming t{timed, timed > 0 ? seconds * 1000.0 / timed : 0.0,
                                                timed > 0 ? cpuSeconds * 1000.0 / timed : 0.0,
                                                timed > 0 ? mainSeconds * 1000.0 / timed : 0.0};
                seconds = cpuSeconds = mainSeconds = 0.0;
                timed = 0;
                return t;
            });
        int code = driver.RunScript(o.automationScript);
        if (timing && !frameMs.empty()) {
            std::sort(frameMs.begin(), frameMs.end());
            std::sort(frameCpuMs.begin(), frameCpuMs.end());
            engine::Log::Info("RunWindowed: {0} frames timed, {1:.3f} ms a frame on average, median {2:.3f} ms, worst {3:.3f} ms (step and draw); "
                              "process CPU median {4:.3f} ms a frame.",
                              frameMs.size(), std::accumulate(frameMs.begin(), frameMs.end(), 0.0) / double(frameMs.size()),
                              frameMs[frameMs.size() / 2], frameMs.back(),
                              frameCpuMs[frameCpuMs.size() / 2]);
        }
        host.OnQuit();
        return code;
    }

    // GAME_WIDGET_DUMP=FILE keeps FILE listing the tappable widgets and where they are, for tests
    // that click with a real pointer (xdotool).
    const char* dumpPath = std::getenv("GAME_WIDGET_DUMP");
    auto dumpWidgets = [&] {
        std::string tmp = std::string(dumpPath) + ".tmp";
        {
            std::ofstream out(tmp, std::ios::trunc);
            out << engine::ui::Automation(scene).DescribeTappable();
        }
        std::error_code ec;
        std::filesystem::rename(tmp, dumpPath, ec);
    };

    bool fixedRun = o.frames >= 0;
    bool timing = std::getenv("GAME_FRAME_TIMING") != nullptr;
    double renderSeconds = 0.0;
    int timedFrames = 0;
    // The first frames compile shaders and upload textures; they are not what a frame costs.
    const int warmupFrames = 10;
    auto last = std::chrono::steady_clock::now();
    int code = 0;
    for (int frame = 0; !fixedRun || frame < o.frames; ++frame) {
        if (!window.PollEvents(scene, callbacks) || quit) break;
        auto now = std::chrono::steady_clock::now();
        float dt = fixedRun ? o.fixedDelta : std::min(std::chrono::duration<float>(now - last).count(), kMaxFrameDelta);
        last = now;
        auto t0 = std::chrono::steady_clock::now();
        if (gallery)
            gallery->Step(dt);
        else
            host.StepFrame(dt);
        if (timing) {
            // Wait for the GPU (llvmpipe: the CPU) to finish, so the figure is the whole frame.
            gl->Finish();
            if (frame >= warmupFrames) {
                renderSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                ++timedFrames;
            }
        }
        bool lastFrame = fixedRun && frame + 1 == o.frames;
        if (lastFrame && !o.screenshotPath.empty()) {
            int pw = 0, ph = 0;
            std::vector<uint8_t> pixels;
            if (!gl->ReadPixels(pw, ph, pixels) || !engine::WritePng(o.screenshotPath, pw, ph, pixels)) code = 4;
            else engine::Log::Info("RunWindowed: wrote {0}.", o.screenshotPath);
        }
        // Paced, a frame whose step ended within its period is shown at once (the wait for its
        // rasterising comes out of the pause); a late one, and every frame of an unpaced run,
        // is shown by the next step, once that step is simulated.
        const int fps = engine::Application::TargetFrameRate() > 0 ? engine::Application::TargetFrameRate() : 60;
        if (!fixedRun && std::chrono::steady_clock::now() - now < std::chrono::duration<double>(1.0 / fps)) presenter.ShowNow();
        if (timing && frame == 0) {
            presenter.ShowNow();
            gl->Finish();
            engine::Log::Info("RunWindowed: first frame drawn {0:.1f} ms after start.",
                              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - ProcessStart()).count());
        }
        if (dumpPath && *dumpPath && frame % 10 == 0) dumpWidgets();
        if (host.QuitRequested()) break;
        if (!fixedRun) window.Pace(fps);
    }
    presenter.ShowNow();
    if (timing && timedFrames > 0)
        engine::Log::Info("RunWindowed: {0} frames timed, {1:.3f} ms a frame on average (step and draw).", timedFrames,
                          renderSeconds * 1000.0 / timedFrames);
    host.OnQuit();
    return code;
}

#else

// Built without the window backend: the windowed run falls back to a headless one.
int RunWindowed(GameHost& host) {
    engine::Log::Warning("No window backend is built in; running headless.");
    return RunHeadless(host);
}

#endif
