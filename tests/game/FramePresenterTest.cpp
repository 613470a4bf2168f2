#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FramePresenter.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "support/SceneFixture.h"

namespace {
// A window in miniature: the renderer draws the number of the step into the back buffer, a
// swap copies it to the screen, and every call is logged in order.
struct Window {
    std::vector<std::string> log;
    int stepped = 0, back = 0, shown = 0;
};

struct Stepper : engine::Component {
    Window* window = nullptr;
    void Update() override { window->log.push_back("step " + std::to_string(++window->stepped)); }
};

class FakeRenderer : public engine::Renderer {
public:
    explicit FakeRenderer(Window& w) : _w(w) {}
    const char* Name() const override { return "fake"; }
    void RenderFrame(engine::Scene&) override {
        _w.back = _w.stepped;
        _w.log.push_back("draw " + std::to_string(_w.back));
    }
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override {
        width = height = 1;
        rgba = {uint8_t(_w.back), 0, 0, 255};
        return true;
    }

private:
    Window& _w;
};

class FramePresenterTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        scene->CreateGameObject("Stepper")->AddComponent<Stepper>()->window = &w;
        engine::RenderSystem::Install(*scene, std::make_unique<FakeRenderer>(w));
        presenter = std::make_unique<FramePresenter>(
            *scene, [this] { w.log.push_back("flush"); },
            [this] {
                w.log.push_back("swap");
                w.shown = w.back;
            });
    }
    void TearDown() override {
        presenter.reset();
        SceneFixture::TearDown();
    }
    // What a screenshot between two steps reads.
    int Screenshot() {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(engine::RenderSystem::Get(*scene)->ReadPixels(width, height, rgba));
        return rgba.empty() ? -1 : rgba[0];
    }
    Window w;
    std::unique_ptr<FramePresenter> presenter;
};
}  // namespace

// Each step simulates, shows the frame before, draws its own and flushes it: a screenshot taken
// between steps reads the frame last stepped, while the screen still shows the one before.
TEST_F(FramePresenterTest, DrawsTheFrameSteppedAndShowsItOnceTheNextStepIsSimulated) {
    for (int frame = 1; frame <= 3; ++frame) {
        Frames(1);
        EXPECT_EQ(Screenshot(), frame);
        EXPECT_EQ(w.shown, frame - 1);
        EXPECT_TRUE(presenter->Waiting());
    }
    EXPECT_EQ(w.log, (std::vector<std::string>{"step 1", "draw 1", "flush",                //
                                                "step 2", "swap", "draw 2", "flush",        //
                                                "step 3", "swap", "draw 3", "flush"}));
}

// A loop with time to spare shows the frame at once; the next step then swaps nothing twice, and
// once the presenter is gone the scene steps and draws without it.
TEST_F(FramePresenterTest, ShowNowShowsAWaitingFrameOnceAndGoesWithThePresenter) {
    Frames(1);
    presenter->ShowNow();
    presenter->ShowNow();
    EXPECT_FALSE(presenter->Waiting());
    EXPECT_EQ(w.shown, 1);
    Frames(1);
    EXPECT_EQ(Screenshot(), 2);
    EXPECT_EQ(w.shown, 1);
    presenter.reset();
    w.log.clear();
    Frames(1);
    EXPECT_EQ(w.log, (std::vector<std::string>{"step 3", "draw 3"}));
    EXPECT_EQ(w.shown, 1);
}
