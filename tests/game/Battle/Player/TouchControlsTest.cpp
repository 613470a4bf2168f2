/*
 * Checks how the joystick controls turn a move vector into a quadrant and light one of four
 * highlights. SetUp wires a canvas, a joystick and four dark images by hand. The tests call Enable
 * first, feed vectors straight to IsControls and read the result through Lit.
 */
#include "Battle/Player/TouchControls.h"

#include "support/SceneFixture.h"

using namespace engine;

namespace {

class TouchControlsTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameObject* go = scene->CreateGameObject("Joystick");
        canvas = go->AddComponent<ui::Canvas>();
        stick = go->AddComponent<ui::Joystick>();
        controls = go->AddComponent<TouchControls>();
        controls->_canvas = canvas;
        controls->_joystick = stick;
        for (int i = 0; i < 4; ++i) {
            auto* image = scene->CreateGameObject("Highlight", &go->transform())->AddComponent<ui::Image>();
            image->SetEnabled(false);
            images[size_t(i)] = image;
            controls->_movesJoystics[size_t(i)] = image;
        }
    }
    // Gives the index of the single lit image, -1 for none and -2 for several, so one comparison
    // also catches a highlight that was left on.
    int Lit() const {
        int lit = -1, count = 0;
        for (int i = 0; i < 4; ++i)
            if (images[size_t(i)]->Enabled()) {
                lit = i;
                ++count;
            }
        return count > 1 ? -2 : lit;
    }
    ui::Canvas* canvas = nullptr;
    ui::Joystick* stick = nullptr;
    TouchControls* controls = nullptr;
    std::array<ui::Image*, 4> images{};
};

TEST_F(TouchControlsTest, QuadrantsFollowTheStrictRule) {
    controls->Enable();
    struct Case {
        glm::vec3 v;
        bool control;
        int quadrant;
    };
    // An axis counts as positive only above 0: (1, 0) falls in quadrant 1 and (0, 1) in 3. There
    // is no dead zone, so 0.01 is enough, while a zero vector gives -1 and lights nothing.
    for (Case c : {Case{{1, 0, 1}, true, 0}, Case{{1, 0, 0}, true, 1}, Case{{-1, 0, -1}, true, 2}, Case{{0, 0, 1}, true, 3},
                   Case{{0.01f, 0, 0}, true, 1}, Case{{0, 0, 0}, false, -1}}) {
        SCOPED_TRACE(testing::Message() << c.v.x << ", " << c.v.z);
        EXPECT_EQ(controls->IsControls(c.v), c.control);
        EXPECT_EQ(controls->LastDirectionJoystick(), c.quadrant);
        EXPECT_EQ(Lit(), c.quadrant);
    }
}

TEST_F(TouchControlsTest, TheHighlightChangesOnlyWithTheQuadrant) {
    controls->Enable();
    controls->IsControls({0.5f, 0, 0.5f});
    images[0]->SetEnabled(false);  // were it lit again, this would show
    controls->IsControls({0.9f, 0, 0.1f});
    EXPECT_FALSE(images[0]->Enabled()) << "same quadrant: nothing is touched";
    // Changing the sign of x moves from quadrant 0 to 3, and this time the highlight must follow.
    controls->IsControls({-0.9f, 0, 0.1f});
    EXPECT_EQ(Lit(), 3);
}

TEST_F(TouchControlsTest, InactiveControlsAnswerNothingAndHideTheirWidgets) {
    controls->Enable();
    EXPECT_TRUE(canvas->Enabled());
    EXPECT_TRUE(stick->Enabled());
    controls->IsControls({1, 0, 1});
    controls->Disable();
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_FALSE(stick->Enabled());
    EXPECT_EQ(controls->GetMoveVector(), glm::vec3(0.0f));
    EXPECT_FALSE(controls->IsControls({1, 0, 1}));
    EXPECT_EQ(Lit(), 0) << "the highlights are left alone while inactive";
    // Clears the reference while inactive, so the zero below comes from the missing joystick and
    // not from disabled controls.
    controls->_joystick.Reset();
    controls->Enable();
    EXPECT_EQ(controls->GetMoveVector(), glm::vec3(0.0f)) << "no joystick: zero";
}

}  // namespace
