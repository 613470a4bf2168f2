/*
 * Drives sliders, toggles, input fields and scroll views the way a player would, and checks their
 * values, events and layout. Tests queue presses, drags and taps through Input(), and the Frames
 * calls that follow let the widgets react to them; text and key events go straight to Events().
 * Screen() turns a point measured from the centre of the canvas into an input position. Listeners
 * record each notification, so the tests see how often a widget reported as well as its final
 * value.
 */
#include "support/UiFixture.h"

#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine::ui;

namespace {
class WidgetsTest : public UiFixture {
protected:
    // A 200-wide slider centred on the screen with a fill and a handle in a fill area.
    Slider* MakeSlider() {
        auto* o = MakeImage("Slider", &canvas->gameObject(), {0, 0}, {200, 20});
        auto* area = MakeImage("Area", o, {0, 0}, {0, 0});
        // The area fills the slider, so anchors set on the fill and the handle are fractions of
        // the slider's width.
        area->GetComponent<RectTransform>()->Stretch();
        auto* fill = MakeImage("Fill", area, {0, 0}, {0, 0});
        // With no size of its own, the fill is as large as its anchors make it.
        fill->GetComponent<RectTransform>()->SetSizeDelta({0, 0});
        auto* handle = MakeImage("Handle", area, {0, 0}, {20, 20});
        auto* s = o->AddComponent<Slider>();
        s->SetFillRect(fill->GetComponent<RectTransform>());
        s->SetHandleRect(handle->GetComponent<RectTransform>());
        // The listener writes into the fixture, so changes holds the notified values in order.
        s->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
        return s;
    }
    std::vector<float> changes;
};
}  // namespace

TEST_F(WidgetsTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
    Slider* s = MakeSlider();
    s->SetValue(0.25f);
    s->SetValue(0.25f);
    s->SetValue(3.0f);
    s->SetValue(-1.0f);
    s->SetValueWithoutNotify(0.5f);
    // Five SetValue calls leave three entries: the repeated 0.25 is silent, 3 is clamped to 1 and
    // -1 to 0, and SetValueWithoutNotify adds nothing.
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 1.0f, 0.0f}));
    EXPECT_EQ(s->Value(), 0.5f);
    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = true;
    s->SetValue(6.6f);
    EXPECT_EQ(s->Value(), 7.0f);
    // 6.6 rounds to 7, which is 0.7 of the range from 0 to 10; the fill ends and the handle sits
    // at that same fraction.
    EXPECT_NEAR(s->NormalizedValue(), 0.7f, 1e-6f);
    EXPECT_NEAR(s->FillRect()->AnchorMax().x, 0.7f, 1e-6f);
    EXPECT_NEAR(s->HandleRect()->AnchorMin().x, 0.7f, 1e-6f);
}

TEST_F(WidgetsTest, SliderFollowsAPressAndADrag) {
    Slider* s = MakeSlider();
    Frames(1);
    // The slider spans -100 to 100, so x = 50 is 150 / 200 = 0.75.
    Input().Down(Screen({50, 0}));  // three quarters along
    Input().Wait(1);
    Frames(1);
    EXPECT_NEAR(s->Value(), 0.75f, 1e-4f);
    // 40 of the 200 pixels, so 0.2.
    Input().MoveTo(Screen({-60, 0}));
    Input().Wait(1);
    Input().MoveTo(Screen({-300, 0}));  // past the end: clamps
    Input().Up(Screen({-300, 0}));
    Frames(3);
    EXPECT_EQ(s->Value(), 0.0f);
    // One notification each for the press, the first move and the clamped end; letting go at the
    // same point adds none.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_NEAR(changes[1], 0.2f, 1e-4f);
}

TEST_F(WidgetsTest, NonInteractableSliderKeepsItsValue) {
    Slider* s = MakeSlider();
    s->SetValueWithoutNotify(0.4f);
    s->SetInteractable(false);
    Frames(1);
    // The drag runs from a quarter to nearly the end of the slider, so any reaction would show in
    // the value.
    Input().Drag(Screen({-50, 0}), Screen({90, 0}), 3);
    Frames(6);
    EXPECT_EQ(s->Value(), 0.4f);
    EXPECT_TRUE(changes.empty());
}

TEST_F(WidgetsTest, SwitchTogglesOnTapAndMovesItsHandle) {
    auto* o = MakeImage("Switch", &canvas->gameObject(), {0, 0}, {80, 40});
    auto* handle = MakeImage("Handle", o, {0, 0}, {36, 36})->GetComponent<RectTransform>();
    auto* t = o->AddComponent<Toggle>();
    t->SetSwitch(o->GetComponent<Image>(), handle, 20, engine::Colors::Green, engine::Colors::Gray);
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    // SetSwitch places the handle at once: a toggle that is off has it at minus the offset of 20,
    // before any frame has run.
    EXPECT_EQ(handle->AnchoredPosition().x, -20);
    Frames(1);
    Input().Tap(Screen({0, 0}));
    Frames(3);
    EXPECT_TRUE(t->IsOn());
    EXPECT_EQ(handle->AnchoredPosition().x, 20);
    EXPECT_EQ(o->GetComponent<Image>()->color, engine::Colors::Green);
    t->SetIsOnWithoutNotify(false);
    // Only the tap is reported. The silent change adds no entry, yet the handle below still moves
    // back.
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    EXPECT_EQ(handle->AnchoredPosition().x, -20);
}

TEST_F(WidgetsTest, IntegerInputFieldKeepsDigitsAndOneLeadingMinus) {
    auto* o = MakeImage("Field", &canvas->gameObject(), {0, 0}, {200, 50});
    auto* field = o->AddComponent<InputField>();
    field->contentType = ContentType::IntegerNumber;
    field->characterLimit = 5;
    std::vector<std::string> values, ends;
    field->onValueChanged.AddListener([&](std::string v) { values.push_back(v); });
    field->onEndEdit.AddListener([&](std::string v) { ends.push_back(v); });
    struct Case {
        std::string current, typed, expected;
    } cases[] = {
        {"", "-12a3", "-123"}, {"12", "-4", "124"}, {"", "1.5e3", "153"}, {"123", "4567", "12345"}, {"", "٣", ""},
    };
    // Filter gets the current text and the typed text and returns the whole new text. With "12"
    // and "-4" the minus is not at the start and is dropped, giving "124"; "123" and "4567" stop
    // at the limit of 5 characters. The last case is a digit outside ASCII, which is not accepted.
    for (const Case& c : cases) EXPECT_EQ(field->Filter(c.current, c.typed), c.expected) << c.typed;

    // Typing goes to the field a tap focused; a tap elsewhere ends the editing.
    Frames(1);
    Input().Tap(Screen({0, 0}));
    Frames(3);
    ASSERT_TRUE(field->IsFocused());
    Events().TextInput("4");
    Events().TextInput("x2");
    Events().KeyInput(EventSystem::EditKey::Backspace);
    Events().TextInput("7");
    // "4", then "x2" loses its x to give "42", Backspace leaves "4", and "7" makes "47".
    EXPECT_EQ(field->GetText(), "47");
    Input().Tap(Screen({0, 300}));
    Frames(3);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(values, (std::vector<std::string>{"4", "42", "4", "47"}));
    // Editing ends once, with the final text, when the tap lands away from the field.
    EXPECT_EQ(ends, (std::vector<std::string>{"47"}));
    Events().TextInput("9");
    EXPECT_EQ(field->GetText(), "47");
}

TEST_F(WidgetsTest, ScrollViewCarriesOnAfterReleaseAndSlowsDown) {
    auto* view = MakeImage("View", &canvas->gameObject(), {0, 0}, {200, 300});
    view->AddComponent<RectMask2D>();
    auto* content = MakeImage("Content", view, {0, 0}, {200, 1500});
    auto* crt = content->GetComponent<RectTransform>();
    // Anchored at the top edge of the view, so y is 0 at the top and grows as the list scrolls
    // down.
    crt->Place({0.5f, 1}, {200, 1500}, {0, 0}, {0.5f, 1});
    auto* sv = view->AddComponent<ScrollView>();
    sv->SetContent(crt);
    Frames(2);
    EXPECT_NEAR(sv->VerticalNormalizedPosition(), 1.0f, 1e-4f);
    // A quick upward swipe of 200 pixels over 5 frames.
    Input().Drag(Screen({0, -100}), Screen({0, 100}), 5);
    Frames(7);
    float released = crt->AnchoredPosition().y;
    EXPECT_GT(released, 150.0f);
    float speed = sv->Velocity().y;
    EXPECT_GT(speed, 1000.0f);
    Frames(10);
    EXPECT_GT(crt->AnchoredPosition().y, released + 50.0f);  // inertia carried it on
    EXPECT_LT(sv->Velocity().y, speed);
    // Long enough for the inertia to die out; the velocity must then be exactly zero, not merely
    // small.
    Frames(600);
    EXPECT_EQ(sv->Velocity().y, 0.0f);
    float rest = crt->AnchoredPosition().y;
    // The scroll range is the content height less the view height: 1500 - 300 = 1200.
    EXPECT_LE(rest, 1200.0f + 0.5f);  // never past the bottom once settled
    Frames(10);
    EXPECT_EQ(crt->AnchoredPosition().y, rest);
}

TEST_F(WidgetsTest, ScrollViewSpringsBackFromPastTheTop) {
    auto* view = MakeImage("View", &canvas->gameObject(), {0, 0}, {200, 300});
    auto* content = MakeImage("Content", view, {0, 0}, {200, 1500});
    auto* crt = content->GetComponent<RectTransform>();
    crt->Place({0.5f, 1}, {200, 1500}, {0, 0}, {0.5f, 1});
    auto* sv = view->AddComponent<ScrollView>();
    sv->SetContent(crt);
    Frames(2);
    Input().Drag(Screen({0, 100}), Screen({0, -100}), 10);  // pulls the top edge down
    Frames(12);
    float pulled = crt->AnchoredPosition().y;
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -200.0f);  // elastic: it follows less than the finger
    // Time for the spring to bring the content back to the top.
    Frames(120);
    EXPECT_NEAR(crt->AnchoredPosition().y, 0.0f, 1e-3f);
    // The same drag in Clamped mode must leave the content at the top.
    sv->movementType = MovementType::Clamped;
    Input().Drag(Screen({0, 100}), Screen({0, -100}), 10);
    Frames(12);
    EXPECT_NEAR(crt->AnchoredPosition().y, 0.0f, 1e-3f);
}

TEST_F(WidgetsTest, ScrollViewNormalizedPositionRunsFromTopToBottom) {
    auto* view = MakeImage("View", &canvas->gameObject(), {0, 0}, {200, 300});
    auto* content = MakeImage("Content", view, {0, 0}, {200, 900});
    auto* crt = content->GetComponent<RectTransform>();
    crt->Place({0.5f, 1}, {200, 900}, {0, 0}, {0.5f, 1});
    auto* sv = view->AddComponent<ScrollView>();
    sv->SetContent(crt);
    // No frame has run yet, so the layout is brought up to date by hand before positions are set
    // from the rectangles' sizes.
    Events().UpdateLayout();
    sv->SetVerticalNormalizedPosition(0.0f);
    // The range is 900 - 300 = 600, so 0 is the bottom at y = 600 and 0.5 is y = 300.
    EXPECT_NEAR(crt->AnchoredPosition().y, 600.0f, 1e-3f);
    sv->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(crt->AnchoredPosition().y, 300.0f, 1e-3f);
    EXPECT_NEAR(sv->VerticalNormalizedPosition(), 0.5f, 1e-4f);
}

TEST(ImageDrawRect, PreserveAspectFitsTheSpriteInsideTheRect) {
    Image img;
    auto sprite = std::make_shared<Sprite>();
    sprite->width = 200;
    sprite->height = 100;
    img.sprite = sprite;
    Rect box{0, 0, 100, 100};
    EXPECT_EQ(img.DrawRect(box), box);
    img.preserveAspect = true;
    // A 2:1 sprite in a 100 x 100 box becomes 100 x 50, centred with 25 above and below. In the
    // 400 x 100 box the height limits it to 200 x 100, with 100 on either side.
    EXPECT_EQ(img.DrawRect(box), (Rect{0, 25, 100, 50}));
    EXPECT_EQ(img.DrawRect(Rect{0, 0, 400, 100}), (Rect{100, 0, 200, 100}));
    img.SetFillAmount(1.7f);
    EXPECT_EQ(img.FillAmount(), 1.0f);
    // NaN fails every ordered comparison, so a plain clamp could let it through; it must become 0.
    img.SetFillAmount(std::nanf(""));
    EXPECT_EQ(img.FillAmount(), 0.0f);
}
