#include "support/UiFixture.h"

using namespace engine::ui;

namespace {
struct Recorder : engine::Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler, ILongPressHandler,
                  IBeginDragHandler, IDragHandler, IEndDragHandler {
    std::vector<std::string> log;
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
    void OnLongPress(PointerEventData&) override { log.push_back("long"); }
    void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(PointerEventData&) override { log.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
};
}  // namespace

TEST_F(UiFixture, TapClicksTheButtonUnderThePointer) {
    int clicks = 0;
    auto* b = MakeButton("B", &canvas->gameObject(), {0, 0});
    b->onClick.AddListener([&] { ++clicks; });
    Frames(1);
    Input().Tap(Screen({10, 5}));
    Frames(3);
    EXPECT_EQ(clicks, 1);
    Input().Tap(Screen({200, 5}));
    Frames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, HigherSortingOrderIsHitFirst) {
    auto* top = MakeCanvas("Top", 5);
    auto* under = MakeImage("Under", &canvas->gameObject(), {0, 0}, {200, 200});
    auto* over = MakeImage("Over", &top->gameObject(), {0, 0}, {200, 200});
    Frames(1);
    Events().UpdateLayout();
    EXPECT_EQ(Events().Raycast(Screen({0, 0})), over);
    top->SetSortingOrder(-1);
    Events().UpdateLayout();
    EXPECT_EQ(Events().Raycast(Screen({0, 0})), under);
}

TEST_F(UiFixture, EventsBubbleToTheNearestAncestorHandler) {
    auto* panel = MakeImage("Panel", &canvas->gameObject(), {0, 0}, {300, 300});
    auto* rec = panel->AddComponent<Recorder>();
    auto* child = MakeImage("Child", panel, {0, 0}, {50, 50});
    (void)child;
    Frames(1);
    Input().Tap(Screen({0, 0}));
    Frames(3);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_EQ(Events().Pointer(ScriptedInput::FirstPointerId)->PointerCurrentRaycast(), nullptr);
}
