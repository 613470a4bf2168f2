/*
 * Drives a Joystick with scripted touches and checks the axes it reports and where its base and
 * handle come to rest. The fixture nests handle in base in touch area, so the handle's anchored
 * position reads as its offset from the base. Touches are queued through Input() and take effect
 * as Frames() steps the scene, so the checks follow the frames. The shaping maths is tested on a
 * bare Joystick with no scene, and the last test deflects the stick through Automation.
 */
#include "support/UiFixture.h"

#include "engine/ui/Automation.h"
#include "engine/ui/Joystick.h"

using namespace engine::ui;

namespace {
class JoystickTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The lower half of the screen is the touch area; the base has a radius of 50.
        auto* area = MakeImage("Stick Area", &canvas->gameObject(), {0, -240}, {540, 480});
        // The colour does not stop the area from taking touches: the tests press on it well away
        // from the base.
        area->GetComponent<Image>()->color = engine::Colors::Clear;
        stick = area->AddComponent<Joystick>();
        base = MakeImage("Base", area, {0, 0}, {100, 100})->GetComponent<RectTransform>();
        handle = MakeImage("Handle", &base->gameObject(), {0, 0}, {40, 40})->GetComponent<RectTransform>();
        stick->SetBackground(base);
        stick->SetHandleRect(handle);
        Frames(1);
    }
    Joystick* stick = nullptr;
    RectTransform* base = nullptr;
    RectTransform* handle = nullptr;
};
}  // namespace

// Below the dead zone the result is zero (0.19 against 0.2); just past it the input comes back as
// it was, 0.21, not rescaled from the edge. Longer input is shortened without turning: (3, -4) has
// length 5 and becomes (0.6, -0.8), where clamping each axis would give (1, -1).
TEST(JoystickShape, DeadZoneAndUnitClamp) {
    Joystick j;
    j.deadZone = 0.2f;
    struct Case {
        glm::vec2 raw, expected;
    } cases[] = {
        {{0.0f, 0.0f}, {0.0f, 0.0f}},   {{0.19f, 0.0f}, {0.0f, 0.0f}}, {{0.1f, -0.15f}, {0.0f, 0.0f}},
        {{0.21f, 0.0f}, {0.21f, 0.0f}}, {{0.6f, 0.8f}, {0.6f, 0.8f}},  {{3.0f, -4.0f}, {0.6f, -0.8f}},
        {{-2.0f, 0.0f}, {-1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        glm::vec2 v = j.Shape(c.raw);
        EXPECT_NEAR(v.x, c.expected.x, 1e-6f) << c.raw.x << "," << c.raw.y;
        EXPECT_NEAR(v.y, c.expected.y, 1e-6f) << c.raw.x << "," << c.raw.y;
    }
}

TEST_F(JoystickTest, FloatingBaseFollowsTheTouchAndAxesReadTheDeflection) {
    glm::vec2 press = Screen({100, -300});
    Input().Down(press);
    Input().Wait(1);
    Input().MoveTo(press + glm::vec2(30, 40));  // half a radius up-right
    Input().Wait(1);
    Frames(2);
    EXPECT_TRUE(stick->IsHeld());
    EXPECT_NEAR(base->ScreenCenter().x, press.x, 1e-3f);
    EXPECT_NEAR(base->ScreenCenter().y, press.y, 1e-3f);
    // The offset (30, 40) is 50 long, exactly the base radius, so the axes are 30 / 50 and 40 / 50
    // with no clamping.
    EXPECT_NEAR(stick->GetAxis("Horizontal"), 0.6f, 1e-4f);
    EXPECT_NEAR(stick->GetAxis("Vertical"), 0.8f, 1e-4f);
    EXPECT_NEAR(handle->AnchoredPosition().x, 30.0f, 1e-3f);
    Input().MoveTo(press + glm::vec2(0, -500));  // far outside: full deflection, handle at the rim
    Frames(1);
    EXPECT_NEAR(stick->Vertical(), -1.0f, 1e-5f);
    EXPECT_NEAR(stick->Horizontal(), 0.0f, 1e-5f);
    EXPECT_NEAR(handle->AnchoredPosition().y, -50.0f, 1e-3f);
    Input().Up(press);
    Frames(1);
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    EXPECT_EQ(handle->AnchoredPosition(), glm::vec2(0.0f));
    // Emptied first, so the warning found below can only come from the unknown axis name.
    engine::Log::ClearCaptured();
    EXPECT_EQ(stick->GetAxis("Jump"), 0.0f);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Jump"));
}

TEST_F(JoystickTest, ASecondFingerPressesAButtonWhileTheStickIsHeld) {
    int clicks = 0;
    // The button sits at y 300, above the touch area, which ends at y 0.
    MakeButton("Fire", &canvas->gameObject(), {150, 300})->onClick.AddListener([&] { ++clicks; });
    Frames(1);
    glm::vec2 press = Screen({-100, -300});
    Input().Down(press, 1);
    Input().MoveTo(press + glm::vec2(-50, 0), 1);
    Input().Wait(1);
    Input().Tap(Screen({150, 300}), 2);
    Frames(4);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(stick->Horizontal(), -1.0f, 1e-5f);
    // The button's finger does not steal the stick.
    EXPECT_TRUE(stick->IsHeld());
    Input().Up(press + glm::vec2(-50, 0), 1);
    Frames(2);
    EXPECT_EQ(stick->Horizontal(), 0.0f);
}

TEST_F(JoystickTest, DisablingTheStickReturnsItToZero) {
    Input().Down(Screen({0, -300}));
    Input().MoveTo(Screen({40, -300}));
    Frames(2);
    EXPECT_GT(stick->Horizontal(), 0.5f);
    // The finger is still down and no frame runs before the check, so disabling itself must clear
    // the deflection.
    stick->SetEnabled(false);
    EXPECT_EQ(stick->Horizontal(), 0.0f);
}

TEST_F(JoystickTest, AutomationHoldsTheStickForTheFramesAsked) {
    Automation automation(*scene);
    ASSERT_TRUE(automation.HoldJoystick(0.0f, 1.0f, 10));
    Frames(2);
    EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-4f);
    // 2 + 8 frames make the 10 asked for, so the stick is still deflected here; the two frames
    // after that cover the release.
    Frames(8);
    EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-4f);
    Frames(2);
    EXPECT_EQ(stick->Vertical(), 0.0f);
    EXPECT_TRUE(automation.IsIdle());
}
