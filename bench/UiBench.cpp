// Interface costs per frame: building the draw lists of a lobby-sized screen, the layout pass,
// and hit testing one tap over 500 widgets.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"

using namespace engine::ui;

namespace {
// Creates a child of the given parent and places it by anchor, size and offset. It has no graphic
// yet: callers add an Image, a Button or further children to the returned object.
engine::GameObject* Widget(engine::Scene& s, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos) {
    auto* o = s.CreateGameObject("W", &parent->transform());
    o->AddComponent<RectTransform>()->Place(anchor, size, pos);
    return o;
}

// About sixty widgets laid out like the lobby: a status bar with three counters, a grid of
// labelled buttons with badges, a banner and a row of panels.
int BuildLobbyLike(engine::Scene& s) {
    auto* root = s.CreateGameObject("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    auto white = SpriteAtlas::Shared().White();
    int n = 0;
    auto img = [&](engine::GameObject* o, engine::Color c) {
        o->AddComponent<Image>(white, c)->type = ImageType::Sliced;
        ++n;
    };
    // A text gets its own child object stretched over the parent, whereas img adds its component
    // to the object it is given. That lets a button or badge carry both.
    auto text = [&](engine::GameObject* parent, const std::string& t, float size) {
        auto* o = s.CreateGameObject("T", &parent->transform());
        o->AddComponent<RectTransform>()->Stretch();
        o->AddComponent<Text>(t, size)->outlineColor = engine::Color(0, 0, 0, 0.6f);
        ++n;
    };
    auto* bar = Widget(s, root, {0.5f, 1}, {540, 80}, {0, -40});
    img(bar, {0.1f, 0.1f, 0.2f, 0.9f});
    for (int i = 0; i < 3; ++i) {
        auto* counter = Widget(s, bar, {0.2f + 0.3f * float(i), 0.5f}, {150, 50}, {0, 0});
        img(counter, {0, 0, 0, 0.5f});
        img(Widget(s, counter, {0, 0.5f}, {40, 40}, {20, 0}), {1, 0.8f, 0.2f, 1});
        text(counter, "<b>12.5K</b>", 26);
    }
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) {
            // Column anchors are 0.2, 0.5 and 0.8, and row anchors go down from 0.7 to 0.34. In a
            // parent 540 wide the columns are 162 apart, which leaves 12 between buttons of width
            // 150.
            auto* b = Widget(s, root, {0.2f + 0.3f * float(col), 0.7f - 0.12f * float(row)}, {150, 90}, {0, 0});
            img(b, {0.3f, 0.7f, 0.3f, 1});
            b->AddComponent<Button>();
            text(b, "QUESTS", 24);
            auto* badge = Widget(s, b, {1, 1}, {30, 30}, {-5, -5});
            img(badge, {0.9f, 0.1f, 0.1f, 1});
            text(badge, "3", 18);
        }
    auto* banner = Widget(s, root, {0.5f, 0}, {540, 90}, {0, 45});
    img(banner, {0, 0, 0, 0.8f});
    text(banner, "Battle <color=#ffd54a>AREA 1-3</color>", 30);
    return n;
}
}  // namespace

static void BM_UiBuildDrawListsLobbySizedScreen(benchmark::State& state) {
    engine::Screen::SetSize(540, 960);
    engine::Scene scene;
    int widgets = BuildLobbyLike(scene);
    // One untimed frame gets the scene's first-frame work out of the way, so the loop measures a
    // screen that is already running.
    scene.Step(1.0f / 60.0f);
    UiRenderer renderer;
    for (auto _ : state) {
        // The same renderer builds the unchanged scene each time, so passes are comparable and the
        // vertex count read after the loop stands for the last build.
        renderer.Build(scene, 540, 960);
        benchmark::DoNotOptimize(renderer.VertexCount());
    }
    state.counters["widgets"] = widgets;
    state.counters["vertices"] = renderer.VertexCount();
}
BENCHMARK(BM_UiBuildDrawListsLobbySizedScreen)->Unit(benchmark::kMicrosecond);

static void BM_UiLayoutPassLobbySizedScreen(benchmark::State& state) {
    engine::Screen::SetSize(540, 960);
    engine::Scene scene;
    BuildLobbyLike(scene);
    scene.Step(1.0f / 60.0f);
    EventSystem& events = EventSystem::Of(scene);
    for (auto _ : state) {
        // Nothing moves between passes, so this is the cost of a layout pass over a screen that
        // has not changed.
        events.UpdateLayout();
        benchmark::DoNotOptimize(events.TargetCount());
    }
}
BENCHMARK(BM_UiLayoutPassLobbySizedScreen)->Unit(benchmark::kMicrosecond);

static void BM_UiHitTestTapOver500Widgets(benchmark::State& state) {
    engine::Screen::SetSize(540, 960);
    engine::Scene scene;
    auto* root = scene.CreateGameObject("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    // A 20 x 25 grid of overlapping 40x60 buttons covering the screen.
    for (int i = 0; i < 500; ++i) {
        // The index splits into column i % 20 and row i / 20, so i = 45 is column 5, row 2, at
        // (150, 96). Centres run from (15, 20) to (528, 932). The spacing of 27 by 38 is less than
        // the button size, so one tap can fall on several buttons.
        auto* o = Widget(scene, root, {0, 0}, {40, 60}, {15.0f + float(i % 20) * 27.0f, 20.0f + float(i / 20) * 38.0f});
        o->AddComponent<Image>();
        o->AddComponent<Button>();
    }
    EventSystem& events = EventSystem::Of(scene);
    // The scene is never stepped here, so the layout is run by hand before the first Raycast.
    events.UpdateLayout();
    int probe = 0;
    const glm::vec2 taps[4] = {{270, 480}, {20, 20}, {530, 950}, {100, 700}};
    for (auto _ : state) {
        // The mask cycles through the four taps without a division and works only because their
        // number is a power of two. A different number of taps needs a different wrap.
        benchmark::DoNotOptimize(events.Raycast(taps[probe++ & 3]));
    }
    state.counters["targets"] = double(events.TargetCount());
}
BENCHMARK(BM_UiHitTestTapOver500Widgets)->Unit(benchmark::kMicrosecond);
