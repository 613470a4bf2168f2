// The whole game through its host, as a player meets it: the heaviest sub-area (an arena with its
// boss, twelve enemies and a stream of bullets) one whole frame at a time in a window on the
// offscreen driver and headless, a whole battle headless, entering that sub-area, the lobby
// coming back after a battle, memory, and process start to the first battle frame.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <time.h>
#include <malloc.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AllocationCount.h"
#include "Battle/BattleLevelManager.h"
#include "Battle/Bullets/Bullet.h"
#include "Battle/Player/PlayerController.h"
#include "Battle/Weapons/Weapon.h"
#include "FramePresenter.h"
#include "GameHost.h"
#include "GameScene.h"
#include "engine/core/FrameProfiler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Automation.h"

#ifdef BENCH_HAS_WINDOW
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlRenderer.h"
#endif

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kDelta = 1.0f / 60.0f;
const char* const kBattleButton = "Game/LobbyCanvas/BattleButton";

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of the whole process (every software GL thread included), or of the calling thread, in ms.
double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

double ResidentMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// A data folder whose first area is one sub-area heavier than any shipped one: the arena with its
// boss and twelve enemies of every kind, and a kill target that keeps it going.
fs::path HeavyData(const fs::path& dir) {
    fs::path data = dir / "data";
    fs::remove_all(data);
    fs::copy(GAME_DATA_DIR, data, fs::copy_options::recursive);
    nlohmann::json arena = nlohmann::json::parse(std::ifstream(data / "levels/layouts/arena.json"));
    arena["name"] = "bench-arena";
    std::ofstream(data / "levels/layouts/bench-arena.json") << arena.dump(1);
    nlohmann::json worlds = nlohmann::json::parse(std::ifstream(data / "levels/worlds.json"));
    const char* kinds[] = {"Normal", "NormalRifle", "NormalMelee", "Fat", "FatBomber", "Elite"};
    nlohmann::json enemies = nlohmann::json::array();
    // A layout has eight spots; the last four enemies share a spot with the first four.
    for (int i = 0; i < 12; ++i) enemies.push_back({{"kind", kinds[i % 6]}, {"spot", i % 8}, {"keys", 0}});
    worlds["subAreas"]["bench-arena"] = {{"layout", "bench-arena"}, {"killTarget", 99}, {"boss", true}, {"enemies", enemies}};
    worlds["worlds"][0][0] = nlohmann::json::array({"bench-arena"});
    std::ofstream(data / "levels/worlds.json") << worlds.dump(1);
    return data;
}

// A player in blue level-10 gear (the gear fixture) past every tutorial and the rate prompt, on
// the given area of the first world.
void WriteSave(const fs::path& saveDir, int area) {
    fs::remove_all(saveDir);
    fs::create_directories(saveDir);
    nlohmann::json save = nlohmann::json::parse(std::ifstream(fs::path(GAME_DATA_DIR) / "../tests/fixtures/save/gear.json"));
    save["values"]["world"] = {{"type", "int"}, {"value", 0}};
    save["values"]["areaIndex"] = {{"type", "int"}, {"value", area}};
    save["values"]["keys"] = {{"type", "int"}, {"value", 0}};
    std::ofstream(saveDir / "save.json") << save.dump();
}

struct Game {
    fs::path dir;
    std::unique_ptr<GameHost> host;
#ifdef BENCH_HAS_WINDOW
    std::unique_ptr<engine::SdlWindow> window;
    engine::GlRenderer* gl = nullptr;
    // Shows each frame as the game's window does: when the next step reaches its drawing.
    std::unique_ptr<FramePresenter> presenter;
#endif
    int frames = 0;
    double cpuMs = 0.0, mainMs = 0.0;  // process and main-thread CPU time spent in Frame
    // With the scene's render zone timed: each Frame's wall time outside the render phase.
    std::vector<double>* simMs = nullptr;
    // Reading the CPU clocks is a system call each: only the runs that report them pay for it,
    // so the whole-battle speed does not count four of them a frame.
    bool timeCpu = false;

    // heavy: the heavy data folder; area: the save's area; windowed: draw on the offscreen driver.
    bool Start(bool heavy, int area, bool windowed) {
        dir = fs::temp_directory_path() / ("dungeon-bench-e2e-" + std::to_string(getpid()));
        fs::create_directories(dir);
        AppOptions o;
        o.headless = !windowed;
        o.seed = 1;
        o.clock = "2026-01-05T12:00:00";
        o.saveDir = (dir / "save").string();
        o.dataDir = heavy ? HeavyData(dir).string() : std::string(GAME_DATA_DIR);
        WriteSave(o.saveDir, area);
        setenv("XDG_DATA_HOME", (dir / "user").c_str(), 1);
        ResetGameStatics();
        host = std::make_unique<GameHost>(o);
        if (!host->Boot()) return false;
#ifdef BENCH_HAS_WINDOW
        if (windowed) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            window = std::make_unique<engine::SdlWindow>();
            if (!window->Open("bench", 540, 960)) return false;
            auto owned = std::make_unique<engine::GlRenderer>();
            gl = owned.get();
            if (!gl->Init()) return false;
            int w = 540, h = 960;
            window->DrawableSize(w, h);
            engine::Screen::SetSize(w, h);
            gl->SetViewport(w, h);
            engine::RenderSystem::Install(host->Scene(), std::move(owned));
            presenter = std::make_unique<FramePresenter>(host->Scene(), [this] { gl->Flush(); }, [this] {
                gl->WaitFlushed();
                window->Swap();
            });
        }
#else
        if (windowed) return false;
#endif
        return true;
    }

    ~Game() {
#ifdef BENCH_HAS_WINDOW
        presenter.reset();
#endif
        if (host) host->OnQuit();
        host.reset();
#ifdef BENCH_HAS_WINDOW
        window.reset();
#endif
        ResetGameStatics();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    engine::Scene& Scene() { return host->Scene(); }

    // One whole frame: the step and, in a window, its drawing finished (the step shows the
    // frame before it first). With finish false, the step alone, as the game's loop runs it:
    // its drawing is flushed and rasterised while the next step runs.
    // The CPU clocks are read outside the wall-clock interval (the process clock is a system
    // call that sums every thread).
    double Frame(bool finish = true) {
        double c0 = timeCpu ? CpuMs(CLOCK_PROCESS_CPUTIME_ID) : 0.0, m0 = timeCpu ? CpuMs(CLOCK_THREAD_CPUTIME_ID) : 0.0;
        engine::ProfileZone* render = simMs ? engine::ProfileZone::Find("Scene.Render") : nullptr;
        int64_t render0 = render ? render->Nanoseconds() : 0;
        auto t0 = Clock::now();
        host->StepFrame(kDelta);
        if (render) simMs->push_back(Ms(Clock::now() - t0) - double(render->Nanoseconds() - render0) * 1e-6);
#ifdef BENCH_HAS_WINDOW
        if (gl && finish) gl->Finish();
#endif
        double ms = Ms(Clock::now() - t0);
        ++frames;
        if (timeCpu) {
            cpuMs += CpuMs(CLOCK_PROCESS_CPUTIME_ID) - c0;
            mainMs += CpuMs(CLOCK_THREAD_CPUTIME_ID) - m0;
        }
        return ms;
    }

    bool Tappable(const std::string& path) {
        auto list = engine::ui::Automation(Scene()).ListTappable();
        return std::find(list.begin(), list.end(), path) != list.end();
    }

    template <class F>
    bool RunUntil(F done, int maxFrames, std::vector<double>* ms = nullptr) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            double t = Frame();
            if (ms) ms->push_back(t);
        }
        return done();
    }

    bool Tap(const std::string& path) {
        if (!engine::ui::Automation(Scene()).Tap(path)) return false;
        return RunUntil([&] { return engine::ui::Automation(Scene()).IsIdle(); }, 30);
    }

    // The lobby's battle button pressed; true once the character is playing in the first sub-area.
    bool EnterBattle(std::vector<double>* ms = nullptr) {
        if (!RunUntil([&] { return Tappable(kBattleButton); }, 600)) return false;
        for (int i = 0; i < 60; ++i) Frame();  // the lobby settles, as a player looks at it first
        if (!engine::ui::Automation(Scene()).Tap(kBattleButton)) return false;
        return RunUntil([&] { return Playing(); }, 600, ms);
    }

    bool Playing() {
        PlayerController* p = PlayerController::Instance.Get();
        return p && !PlayerController::IsInstanceDead() && Scene().Find("Game/BattleCanvas/Controls/Joystick");
    }

    int BulletsInFlight() {
        int n = 0;
        for (Bullet* b : Scene().FindObjectsOfType<Bullet>())
            if (b->InFlight()) ++n;
        return n;
    }

    std::string EndPanelButton() {
        for (const std::string& p : engine::ui::Automation(Scene()).ListTappable())
            if ((p.find("PopupCanvas/Victory") != std::string::npos || p.find("PopupCanvas/GameOver") != std::string::npos) &&
                (p.find("ClaimButton") != std::string::npos || p.find("ContinueButton") != std::string::npos))
                return p;
        return {};
    }

    // Walks a stretch toward the current exit, then stands so the character aims and fires.
    void PlayAStretch() {
        engine::GameObject* character = Scene().Find("Game/Battle/Character");
        engine::GameObject* exit = nullptr;
        if (engine::GameObject* level = Scene().Find("Game/Battle/Level"))
            for (engine::Transform* t : level->transform().Children())
                if (engine::Transform* e = t->Find("ElevatorExit")) exit = &e->gameObject();
        if (character && exit && Playing()) {
            glm::vec3 d = exit->transform().Position() - character->transform().Position();
            float len = std::sqrt(d.x * d.x + d.z * d.z);
            if (len > 0.05f && engine::ui::Automation(Scene()).HoldJoystick(d.x / len, d.z / len, 40))
                RunUntil([&] { return engine::ui::Automation(Scene()).IsIdle(); }, 60);
        }
        for (int i = 0; i < 50; ++i) Frame();
    }
};

// Beyond the fight itself, rifles along the side walls fire across the arena on every physics
// step their fire rate allows, so that the air holds the bullets of a crowded fight.
struct CrossFire : engine::Component {
    Weapon* weapon = nullptr;
    glm::vec3 target{0.0f};
    void FixedUpdate() override {
        if (weapon) weapon->Shooting(target);
    }
};

void AddCrossFire(engine::Scene& scene, int count) {
    for (int i = 0; i < count; ++i) {
        float side = i % 2 ? 11.0f : -11.0f;
        float z = 2.0f + 4.0f * float((i / 2) % 8);
        engine::GameObject* gun = scene.Instantiate("Weapon/Rifle1");
        if (!gun) return;
        gun->transform().SetPosition({side, 2.6f, z});
        auto* fire = gun->AddComponent<CrossFire>();
        fire->weapon = gun->GetComponent<Weapon>();
        fire->target = {-side, 2.6f, z + 3.0f};  // over the heads, into the far wall
        fire->weapon->InitForEnemy(BattleLevelManager::BulletsParent(), nullptr, Rarity::White, 1);
    }
}

// The heavy arena entered, its cross-fire set up, and the boss entrance played while the enemies
// wake and close in. False when it did not start.
bool StartHeavyArena(Game& game, benchmark::State& state, bool windowed) {
    if (!game.Start(true, 0, windowed) || !game.EnterBattle()) return false;
    AddCrossFire(game.Scene(), int(state.range(0)));
    for (int i = 0; i < 180; ++i) game.Frame();
    return true;
}

// GAME_BENCH_POSE_HASH=1: a hash of every object's local pose and active flag, in hierarchy
// order, written to stderr every 100 timed frames, so that two builds can be shown to simulate
// the same frames (a speed change must not change a single bit of them).
uint64_t PoseHash(engine::Scene& scene) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    std::vector<engine::Transform*> open;
    for (engine::GameObject* r : scene.Roots()) open.push_back(&r->transform());
    std::reverse(open.begin(), open.end());
    while (!open.empty()) {
        engine::Transform* t = open.back();
        open.pop_back();
        const bool active = t->gameObject().ActiveSelf();
        mix(&active, 1);
        mix(&t->LocalPosition(), sizeof(glm::vec3));
        mix(&t->LocalRotation(), sizeof(glm::quat));
        mix(&t->LocalScale(), sizeof(glm::vec3));
        const auto& children = t->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) open.push_back(*it);
    }
    return h;
}

// The character stands and fires; every few seconds it steps aside, as a player would.
void PlayerMoves(Game& game, int frame) {
    if (frame % 150 == 75 && game.Playing()) engine::ui::Automation(game.Scene()).HoldJoystick(1.0f, 0.0f, 20);
}

// Plays until the 600 timed frames of the heaviest sub-area are done; the figures go to counters.
void HeaviestSubArea(benchmark::State& state, bool windowed) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            Game game;
            if (!StartHeavyArena(game, state, windowed)) {
                state.SkipWithError("the heavy arena did not start");
                return;
            }
            std::vector<double> ms, sim;
            double bullets = 0;
            game.timeCpu = true;
            // The simulation alone, also in a window: the step without its render phase.
            engine::ProfileZone::SetEnabled(true);
            game.simMs = &sim;
            double cpu0 = game.cpuMs, main0 = game.mainMs;
            const bool hashPoses = std::getenv("GAME_BENCH_POSE_HASH") != nullptr;
            state.ResumeTiming();
            for (int i = 0; i < 600; ++i) {
                ms.push_back(game.Frame());
                bullets += game.BulletsInFlight();
                PlayerMoves(game, i);
                if (hashPoses && i % 100 == 99) {
                    state.PauseTiming();
                    std::fprintf(stderr, "pose hash, frame %d: %016llx\n", i + 1,
                                 static_cast<unsigned long long>(PoseHash(game.Scene())));
                    state.ResumeTiming();
                }
            }
            state.PauseTiming();
            game.simMs = nullptr;
            engine::ProfileZone::ResetAll();
#ifdef BENCH_HAS_WINDOW
            // GAME_BENCH_SCREENSHOT=FILE: the last timed frame as a PNG, to look at what was drawn.
            if (const char* png = std::getenv("GAME_BENCH_SCREENSHOT"); png && game.gl) {
                int w = 0, h = 0;
                std::vector<uint8_t> rgba;
                if (game.gl->ReadPixels(w, h, rgba)) engine::WritePng(png, w, h, rgba);
            }
#endif
            state.counters["median_ms"] = Percentile(ms, 0.5);
            state.counters["p99_ms"] = Percentile(ms, 0.99);
            state.counters["sim_median_ms"] = Percentile(sim, 0.5);
            // Less swayed by the machine's load than the wall time: process CPU a frame.
            state.counters["cpu_ms"] = (game.cpuMs - cpu0) / 600.0;
            state.counters["main_thread_ms"] = (game.mainMs - main0) / 600.0;
            state.counters["bullets_in_flight"] = bullets / 600.0;
            state.counters["rss_MB"] = ResidentMb();
            state.counters["heap_MB"] = double(BenchLiveHeapBytes()) / (1024.0 * 1024.0);
        }
#ifdef BENCH_HAS_WINDOW
        if (windowed) {
            // The same 600 frames of a second run as the game's loop runs them: each step straight
            // after the last with nothing waited for, timed from one step's end to the next (the
            // last one until its drawing is finished). The fight thins out as it goes on, so
            // these are the same frames of the fight as the figures above, not the 600 after.
            Game game;
            if (!StartHeavyArena(game, state, windowed)) {
                state.SkipWithError("the heavy arena did not start a second time");
                return;
            }
            std::vector<double> interval;
            // Nothing of the bench runs between these frames: the CPU clocks are read once around them.
            double cpu0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID), main0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
            state.ResumeTiming();
            auto last = Clock::now();
            for (int i = 0; i < 600; ++i) {
                game.Frame(false);
                if (i == 599) game.gl->Finish();
                auto now = Clock::now();
                interval.push_back(Ms(now - last));
                last = now;
                PlayerMoves(game, i);
            }
            state.PauseTiming();
            state.counters["loop_cpu_ms"] = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpu0) / 600.0;
            state.counters["loop_main_thread_ms"] = (CpuMs(CLOCK_THREAD_CPUTIME_ID) - main0) / 600.0;
            state.counters["loop_median_ms"] = Percentile(interval, 0.5);
            state.counters["loop_p99_ms"] = Percentile(interval, 0.99);
        }
#endif
        state.ResumeTiming();
    }
}

// Headless first: its resident memory is read before a window has loaded the GL driver.
void BM_HeaviestSubAreaHeadlessFrame(benchmark::State& state) { HeaviestSubArea(state, false); }
BENCHMARK(BM_HeaviestSubAreaHeadlessFrame)->Arg(28)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HeaviestSubAreaWindowedFrame(benchmark::State& state) { HeaviestSubArea(state, true); }
BENCHMARK(BM_HeaviestSubAreaWindowedFrame)->Arg(28)->Unit(benchmark::kMillisecond)->Iterations(1);

// Pressing battle in the lobby until the character plays in the heavy arena: the frames that
// instantiate the sub-area and bake its navigation mesh; the slowest one is the build.
void BM_EnterHeaviestSubArea(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Game game;
        if (!game.Start(true, 0, false)) {
            state.SkipWithError("the game did not start");
            return;
        }
        std::vector<double> ms;
        state.ResumeTiming();
        bool ok = game.EnterBattle(&ms);
        state.PauseTiming();
        if (!ok) {
            state.SkipWithError("the heavy arena did not start");
            return;
        }
        state.counters["build_frame_ms"] = ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EnterHeaviestSubArea)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first area, played to its end panel by a player who walks toward the exit and stands to
// fire; then the claim, and the frames until the lobby's battle button can be pressed again.
void BM_HeadlessWholeBattle(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Game game;
        if (!game.Start(false, 0, false) || !game.EnterBattle()) {
            state.SkipWithError("the battle did not start");
            return;
        }
        state.ResumeTiming();
        auto t0 = Clock::now();
        int first = game.frames;
        std::string button;
        while (game.frames - first < 240 * 60 && (button = game.EndPanelButton()).empty()) game.PlayAStretch();
        double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        int played = game.frames - first;
        state.PauseTiming();
        if (button.empty()) {
            state.SkipWithError("the battle did not end within 240 game seconds");
            return;
        }
        if (std::getenv("GAME_BENCH_POSE_HASH"))
            std::fprintf(stderr, "pose hash, battle end after %d frames: %016llx\n", played,
                         static_cast<unsigned long long>(PoseHash(game.Scene())));
        state.counters["game_s"] = played * kDelta;
        state.counters["game_s_per_wall_s"] = played * kDelta / wall;
        state.counters["won"] = button.find("Victory") != std::string::npos ? 1 : 0;
        // The lobby coming back: the claim's frames until the battle button takes a tap.
        engine::ui::Automation(game.Scene()).Tap(button);
        std::vector<double> ms;
        game.RunUntil([&] { return game.Tappable(kBattleButton); }, 300, &ms);
        double back = 0;
        for (double m : ms) back += m;
        state.counters["lobby_return_ms"] = back;
        state.counters["lobby_return_worst_frame_ms"] = ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HeadlessWholeBattle)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef BENCH_GAME_BINARY
// A fresh install's first start, as its own process in a window on the offscreen driver: from
// the spawn until the automation driver answers from the first frame with the character in battle.
void BM_ProcessStartToFirstBattleFrame(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / ("dungeon-bench-start-" + std::to_string(getpid()));
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        fs::create_directories(dir / "save");
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) {
            state.SkipWithError("no pipes");
            return;
        }
        std::string save = (dir / "save").string(), user = "XDG_DATA_HOME=" + (dir / "user").string();
        const char* argv[] = {BENCH_GAME_BINARY, "--seed", "1", "--save-dir", save.c_str(), "--automation", "-", nullptr};
        std::vector<std::string> envs = {user, "SDL_VIDEODRIVER=offscreen"};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("XDG_DATA_HOME=", 0) != 0 && std::string(*e).rfind("SDL_VIDEODRIVER=", 0) != 0)
                envs.push_back(*e);
        std::vector<char*> envp;
        for (auto& e : envs) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&fa, in[1]);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        state.ResumeTiming();
        auto t0 = Clock::now();
        pid_t pid = 0;
        int rc = posix_spawn(&pid, argv[0], &fa, nullptr, const_cast<char* const*>(argv), envp.data());
        close(in[0]);
        close(out[1]);
        FILE* to = fdopen(in[1], "w");
        FILE* from = fdopen(out[0], "r");
        double ms = -1;
        int frames = 0;
        char line[4096];
        if (rc == 0) {
            for (int i = 0; i < 300 && ms < 0; ++i) {
                std::fputs("frames 1\n", to);
                std::fflush(to);
                if (!std::fgets(line, sizeof line, from)) break;
                ++frames;
                std::fputs("tree\n", to);
                std::fflush(to);
                std::string tree;
                while (std::fgets(line, sizeof line, from)) {
                    tree += line;
                    if (!tree.empty() && tree.back() == '\n') break;
                }
                if (tree.find("\"PlayerController\"") != std::string::npos) ms = Ms(Clock::now() - t0);
            }
        }
        state.PauseTiming();
        if (to) {
            std::fputs("quit\n", to);
            std::fclose(to);
        }
        if (from) std::fclose(from);
        posix_spawn_file_actions_destroy(&fa);
        if (pid > 0) waitpid(pid, nullptr, 0);
        if (ms < 0) {
            state.SkipWithError("the first battle frame never came");
            return;
        }
        state.counters["first_battle_frame_ms"] = ms;
        state.counters["frames"] = frames;
        state.ResumeTiming();
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_ProcessStartToFirstBattleFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
#endif

}  // namespace
