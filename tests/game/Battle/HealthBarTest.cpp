/*
 * Drives a health bar with two fills, where the current one jumps to the new health and the
 * trailing one follows later after damage. The fixture wires the canvas, both sliders and the text
 * into the bar by hand and starts it at full health. Tests then step the scene to absolute game
 * times, so the order of hits and waits within a test matters.
 */
#include "Battle/HealthBar.h"

#include "support/SceneFixture.h"

using namespace engine;

namespace {

class HealthBarTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameObject* go = scene->CreateGameObject("Bar");
        canvas = go->AddComponent<ui::Canvas>();
        bar = go->AddComponent<HealthBar>();
        fill = scene->CreateGameObject("Fill", &go->transform())->AddComponent<ui::Slider>();
        trailing = scene->CreateGameObject("Damaged", &go->transform())->AddComponent<ui::Slider>();
        text = scene->CreateGameObject("Value", &go->transform())->AddComponent<ui::Text>();
        bar->_canvas = canvas;
        bar->_currentSlider = fill;
        bar->_damagedSlider = trailing;
        bar->_valueTMP = text;
        // Both fills start at 1, so a later difference between them comes from the test's own
        // calls.
        bar->SetHealth(100, 100);
    }
    // Steps at 0.05 s until the game time reaches t.
    void Until(double t) {
        while (Time::GameTime() + 1e-6 < t) scene->Step(0.05f);
    }
    HealthBar* bar = nullptr;
    ui::Canvas* canvas = nullptr;
    ui::Slider* fill = nullptr;
    ui::Slider* trailing = nullptr;
    ui::Text* text = nullptr;
};

TEST_F(HealthBarTest, TrailingFillWaitsAfterTheLastHitThenCatchesUp) {
    bar->TakeDamage(50, 100);
    EXPECT_FLOAT_EQ(fill->Value(), 0.5f);
    EXPECT_EQ(text->GetText(), "50");
    Until(0.5);
    bar->TakeDamage(20, 100);
    EXPECT_FLOAT_EQ(fill->Value(), 0.2f);
    // This is 1.45 s after the first hit but only 0.95 s after the second, so the trailing fill
    // has not moved yet.
    Until(1.45);
    EXPECT_FLOAT_EQ(trailing->Value(), 1.0f) << "the second hit restarted the pause";
    Until(2.0);
    EXPECT_LT(trailing->Value(), 1.0f);
    EXPECT_GT(trailing->Value(), 0.2f);
    // By 2.1 s after the last hit the trailing fill has met the current one at 0.2.
    Until(2.6);
    EXPECT_NEAR(trailing->Value(), 0.2f, 1e-5f);
}

TEST_F(HealthBarTest, SetHealthSnapsBothFillsAndOverloadsSetTheirText) {
    bar->TakeDamage(30, 100);
    bar->SetHealth(80, 100);
    EXPECT_FLOAT_EQ(fill->Value(), 0.8f);
    EXPECT_FLOAT_EQ(trailing->Value(), 0.8f) << "healing may raise the trailing fill at once";
    EXPECT_EQ(text->GetText(), "80");

    // The third argument replaces the shown text only; the fills still come from 150 of 100,
    // limited to 1.
    bar->SetHealth(150, 100, 7);
    EXPECT_FLOAT_EQ(fill->Value(), 1.0f) << "the fill is clamped";
    EXPECT_EQ(text->GetText(), "7");
    bar->SetHealth(-5, 100, std::string("BOSS"));
    EXPECT_FLOAT_EQ(fill->Value(), 0.0f);
    EXPECT_EQ(text->GetText(), "BOSS");
    bar->SetHealthWithOutValue(40, 100, false);
    EXPECT_FLOAT_EQ(trailing->Value(), 0.4f);
    EXPECT_EQ(text->GetText(), "BOSS");
}

TEST_F(HealthBarTest, NoMaximumOrNoCanvasChangesNothing) {
    bar->SetHealth(50, 100);
    // A maximum of zero or below cannot give a fraction, so the call is ignored and the fill stays
    // at 0.5.
    bar->SetHealth(10, 0);
    bar->TakeDamage(10, -3);
    EXPECT_FLOAT_EQ(fill->Value(), 0.5f);
    bar->Hide();
    EXPECT_FALSE(canvas->Enabled());
    bar->Show();
    EXPECT_TRUE(canvas->Enabled());
    // With the reference cleared, Hide has nothing to switch off and must return quietly, so the
    // real canvas stays enabled.
    bar->_canvas.Reset();
    bar->Hide();
    EXPECT_TRUE(canvas->Enabled());
}

}  // namespace
