/*
 * Checks the helper that finds widgets by path and plays taps, drags and holds on them. A gesture
 * is only queued by the call and is carried out over the following frames, so the tests step the
 * scene before looking at its effect. Widgets that a user couldn't tap are refused and left out of
 * the lists.
 */
#include "support/UiFixture.h"

#include "engine/render/Renderer.h"
#include "engine/ui/Automation.h"
#include "engine/ui/Slider.h"

using namespace engine::ui;

TEST_F(UiFixture, AutomationTapsWidgetsByPathAndListsWhatCanBeTapped) {
    auto* menu = MakeImage("Menu", &canvas->gameObject(), {0, 0}, {400, 600});
    int battle = 0;
    MakeButton("Battle", menu, {0, 100})->onClick.AddListener([&] { ++battle; });
    MakeButton("Locked", menu, {0, 0})->SetInteractable(false);
    auto* hidden = MakeButton("Hidden", menu, {0, -100});
    hidden->gameObject().SetActive(false);
    MakeButton("Covered", menu, {0, -200});
    // The popup canvas has order 5 and its backdrop sits exactly over "Covered". Of the four
    // buttons one is disabled, one inactive and one covered, which leaves only "Battle".
    auto* top = MakeCanvas("Popup Canvas", 5);
    MakeImage("Backdrop", &top->gameObject(), {0, -200}, {300, 100});
    Frames(1);
    Automation automation(*scene);
    EXPECT_EQ(automation.ListTappable(), (std::vector<std::string>{"Canvas/Menu/Battle"}));
    ASSERT_TRUE(automation.Tap("Canvas/Menu/Battle"));
    // The tap is still waiting to be played. IsIdle turns true again once the press and release
    // have gone through.
    EXPECT_FALSE(automation.IsIdle());
    Frames(3);
    EXPECT_EQ(battle, 1);
    EXPECT_TRUE(automation.IsIdle());
    EXPECT_FALSE(automation.Tap("Canvas/Menu/Covered"));
    EXPECT_FALSE(automation.Tap("Canvas/Menu/Hidden"));
    EXPECT_FALSE(automation.Tap("Canvas/Nowhere"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Canvas/Nowhere"));
    auto widgets = automation.ListTappableWidgets();
    ASSERT_EQ(widgets.size(), 1u);
    EXPECT_EQ(widgets[0].kind, "Button");
    // The canvas centre is (270, 480) on a 540 by 960 screen, and the button sits 100 above it, at
    // y 580. The text form below counts y from the top instead: 960 - 580 = 380.
    EXPECT_EQ(widgets[0].center, glm::vec2(270, 580));
    EXPECT_EQ(automation.DescribeTappable(), "Button 270 380 100 50 0 Canvas/Menu/Battle\n");
}

TEST_F(UiFixture, AutomationDragsAndHoldsWidgets) {
    auto* o = MakeImage("Volume", &canvas->gameObject(), {0, 0}, {200, 20});
    auto* slider = o->AddComponent<Slider>();
    slider->SetValueWithoutNotify(0.5f);
    Frames(1);
    Automation automation(*scene);
    // Dragging 80 units left on a slider 200 wide moves the value by -80 / 200 = -0.4, from 0.5 to
    // 0.1.
    ASSERT_TRUE(automation.Drag("Canvas/Volume", {-80, 0}, 4));
    Frames(8);
    EXPECT_NEAR(slider->Value(), 0.1f, 1e-4f);
    // The hold lasts 5 frames: after 3 the pointer is still down, and after 8 it has been
    // released.
    ASSERT_TRUE(automation.PressAndHold("Canvas/Volume", 5));
    Frames(3);
    EXPECT_TRUE(Events().IsPointerDown(ScriptedInput::FirstPointerId));
    Frames(5);
    EXPECT_FALSE(Events().IsPointerDown(ScriptedInput::FirstPointerId));
    // Headless renderers keep no pixels: no file, a logged error.
    engine::RenderSystem::Install(*scene, std::make_unique<engine::NullRenderer>());
    EXPECT_FALSE(automation.Screenshot("/tmp/never.png"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "/tmp/never.png"));
}
