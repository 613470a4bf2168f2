/*
 * Checks which object a screen point hits and which handler calls a press turns into. The hit
 * tests change the tree, call UpdateLayout so that the change counts, then ask Raycast. The event
 * tests queue pointer input, step enough frames to play it out, and read a click counter or the
 * log of a Recorder. Expected logs are compared whole, so a missing, extra or reordered call fails
 * as well.
 */
#include "support/UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"

using namespace engine::ui;

namespace {
// Takes part in every pointer event used here and logs each as a short word in the order of the
// calls. Put on an object, it also stops the event from going on to a handler further up.
struct Recorder : engine::Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler, ILongPressHandler,
                  IBeginDragHandler, IDragHandler, IEndDragHandler {
    std::vector<std::string> log;
    // What the pointer was over at the click, which can be a child of the object that holds this
    // component.
    engine::GameObject* lastHit = nullptr;
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData& e) override {
        log.push_back("click");
        lastHit = e.PointerCurrentRaycast();
    }
    void OnLongPress(PointerEventData&) override { log.push_back("long"); }
    void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(PointerEventData&) override {
        // A run of drag calls is logged once, so the expected logs do not depend on how many
        // frames the pointer moved.
        if (log.empty() || log.back() != "drag") log.push_back("drag");
    }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
};
using Log = std::vector<std::string>;
}  // namespace

TEST_F(UiFixture, TapClicksTheButtonUnderThePointerOnly) {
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

TEST_F(UiFixture, ClickListenersRunInTheOrderTheyWereAdded) {
    Log order;
    auto* b = MakeButton("B", &canvas->gameObject(), {0, 0});
    b->onClick.AddListener([&] { order.push_back("first"); });
    b->onClick.AddListener([&] { order.push_back("second"); });
    b->onClick.AddListener([&] { order.push_back("third"); });
    Frames(1);
    Input().Tap(Screen({0, 0}));
    Frames(3);
    EXPECT_EQ(order, (Log{"first", "second", "third"}));
}

// Along x, Under covers -100 to 100, Later -50 to 150 and Over -50 to 50. So x 0 lies in all
// three, 80 in Under and Later, and -80 in Under alone.
TEST_F(UiFixture, HitTestingFollowsCanvasSortingOrderThenHierarchy) {
    auto* top = MakeCanvas("Top", 5);
    auto* under = MakeImage("Under", &canvas->gameObject(), {0, 0}, {200, 200});
    auto* later = MakeImage("Later", &canvas->gameObject(), {50, 0}, {200, 200});
    auto* over = MakeImage("Over", &top->gameObject(), {0, 0}, {100, 100});
    Frames(1);
    Events().UpdateLayout();
    EXPECT_EQ(Events().Raycast(Screen({0, 0})), over);
    EXPECT_EQ(Events().Raycast(Screen({80, 0})), later);  // a later sibling lies on top
    EXPECT_EQ(Events().Raycast(Screen({-80, 0})), under);
    // Moves the whole canvas below the fixture's one, so Over drops from first to last even though
    // its own place in the tree is unchanged.
    top->SetSortingOrder(-1);
    Events().UpdateLayout();
    EXPECT_EQ(Events().Raycast(Screen({0, 0})), later);
    // The hits come front to back, so the last one is the lowest.
    auto hits = Events().RaycastAll(Screen({0, 0}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[2].gameObject, over);
}

TEST_F(UiFixture, NestedCanvasWithOverrideSortingRisesAboveAHigherRoot) {
    auto* other = MakeCanvas("Other", 10);
    auto* blocker = MakeImage("Blocker", &other->gameObject(), {0, 0}, {300, 300});
    auto* nested = scene->CreateGameObject("Nested", &canvas->gameObject().transform());
    nested->AddComponent<RectTransform>()->Stretch();
    auto* nc = nested->AddComponent<Canvas>();
    auto* popup = MakeImage("Popup", nested, {0, 0}, {100, 100});
    Frames(1);
    Events().UpdateLayout();
    // Without the override the nested canvas sorts with its root, below 10, and the popup stays
    // covered.
    EXPECT_EQ(Events().Raycast(Screen({0, 0})), blocker);
    nc->SetOverrideSorting(true);
    nc->SetSortingOrder(12);
    Events().UpdateLayout();
    EXPECT_EQ(Events().Raycast(Screen({0, 0})), popup);
    EXPECT_EQ(nc->EffectiveSortingOrder(), 12);
}

// Under and Over cover the same square, so Under is hit only when Over is out of the running. Each
// step undoes the previous obstacle before adding the next, which leaves one cause for each
// result.
TEST_F(UiFixture, DisabledCanvasesInactiveObjectsAndNonTargetsAreNotHit) {
    auto* top = MakeCanvas("Top", 5);
    auto* under = MakeImage("Under", &canvas->gameObject(), {0, 0}, {200, 200});
    auto* over = MakeImage("Over", &top->gameObject(), {0, 0}, {200, 200});
    Frames(1);
    top->SetEnabled(false);
    Events().UpdateLayout();
    EXPECT_EQ(Events().Raycast(Screen({0, 0})), under);
    top->SetEnabled(true);
    over->SetActive(false);
    Events().UpdateLayout();
    EXPECT_EQ(Events().Raycast(Screen({0, 0})), under);
    over->SetActive(true);
    over->GetComponent<Image>()->raycastTarget = false;
    Events().UpdateLayout();
    EXPECT_EQ(Events().Raycast(Screen({0, 0})), under);
    auto* group = top->gameObject().AddComponent<CanvasGroup>();
    // Made a target again, so that the group on the canvas above is the only thing keeping it from
    // being hit.
    over->GetComponent<Image>()->raycastTarget = true;
    group->blocksRaycasts = false;
    Events().UpdateLayout();
    EXPECT_EQ(Events().Raycast(Screen({0, 0})), under);
}

TEST_F(UiFixture, MaskedContentIsHitOnlyInsideTheMask) {
    auto* viewport = MakeImage("Viewport", &canvas->gameObject(), {0, 0}, {100, 100});
    viewport->AddComponent<RectMask2D>();
    // The item spans y -50 to 250 and the mask -50 to 50: y 20 is inside both, y 120 inside the
    // item alone.
    auto* item = MakeImage("Item", viewport, {0, 100}, {100, 300});
    Frames(1);
    Events().UpdateLayout();
    EXPECT_EQ(Events().Raycast(Screen({0, 20})), item);
    EXPECT_EQ(Events().Raycast(Screen({0, 120})), nullptr);  // the item reaches here, clipped away
}

TEST_F(UiFixture, EventsBubbleToTheNearestAncestorHandler) {
    auto* panel = MakeImage("Panel", &canvas->gameObject(), {0, 0}, {300, 300});
    auto* rec = panel->AddComponent<Recorder>();
    auto* child = MakeImage("Child", panel, {0, 0}, {50, 50});
    Frames(1);
    Input().Tap(Screen({0, 0}));
    Frames(3);
    EXPECT_EQ(rec->log, (Log{"down", "up", "click"}));
    EXPECT_EQ(rec->lastHit, child);  // the object the tap hit, not the handler
    // A handler nearer the hit takes the event instead.
    auto* near = child->AddComponent<Recorder>();
    Input().Tap(Screen({0, 0}));
    Frames(3);
    EXPECT_EQ(near->log, (Log{"down", "up", "click"}));
    // Still the three entries of the first tap: the child's handler took the second one and
    // nothing reached the panel.
    EXPECT_EQ(rec->log.size(), 3u);
}

TEST_F(UiFixture, ReleasingElsewhereOrDraggingIsNoClick) {
    auto* panel = MakeImage("Panel", &canvas->gameObject(), {0, 0}, {300, 300});
    auto* rec = panel->AddComponent<Recorder>();
    MakeImage("Elsewhere", &canvas->gameObject(), {0, 300}, {100, 100});
    Frames(1);
    // A drag ends with up before end, and no click follows even though the pointer is released
    // over the same panel.
    Input().Drag(Screen({0, 0}), Screen({0, 60}), 4);
    Frames(8);
    EXPECT_EQ(rec->log, (Log{"down", "begin", "drag", "up", "end"}));
    rec->log.clear();
    // Small moves stay under the drag threshold and still click.
    Input().Drag(Screen({0, 0}), Screen({4, 3}), 2);
    Frames(6);
    // The move is 5 units long, from (4, 3), so no drag begins and the click survives.
    EXPECT_EQ(rec->log, (Log{"down", "up", "click"}));
    rec->log.clear();
    Input().Down(Screen({0, 0}));
    Input().Wait(1);
    Input().MoveTo(Screen({0, 300}));
    Input().Up(Screen({0, 300}));
    Frames(4);
    // The panel that took the press gets the rest of the calls, though the pointer is let go over
    // another object.
    EXPECT_EQ(rec->log, (Log{"down", "begin", "drag", "up", "end"}));
}

TEST_F(UiFixture, ButtonWithoutDragHandlerInsideAScrollingParentLosesTheClickToTheDrag) {
    auto* panel = MakeImage("Panel", &canvas->gameObject(), {0, 0}, {300, 300});
    auto* rec = panel->AddComponent<Recorder>();
    int clicks = 0;
    MakeButton("B", panel, {0, 0})->onClick.AddListener([&] { ++clicks; });
    Frames(1);
    Input().Drag(Screen({0, 0}), Screen({0, 20}), 3);
    Frames(6);
    EXPECT_EQ(clicks, 0);
    // No down or up here: the button takes those itself, while the drag calls pass it by and go up
    // to the panel. The start of the drag is what costs the button its click.
    EXPECT_EQ(rec->log, (Log{"begin", "drag", "end"}));
}

TEST_F(UiFixture, LongPressFiresOnceAfterTheHoldTimeAndReplacesTheClick) {
    auto* panel = MakeImage("Panel", &canvas->gameObject(), {0, 0}, {300, 300});
    auto* rec = panel->AddComponent<Recorder>();
    Frames(1);
    Input().PressAndHold(Screen({0, 0}), 29);  // 29 frames of 1/60 s: short of 0.5 s
    Frames(32);
    EXPECT_EQ(rec->log, (Log{"down", "up", "click"}));
    rec->log.clear();
    Input().PressAndHold(Screen({0, 0}), 60);
    // 31 frames are about 0.517 s, just past the hold time, with the finger still down for the
    // rest of its 60 frames.
    Frames(31);
    EXPECT_EQ(rec->log, (Log{"down", "long"}));
    Frames(40);
    // The release adds up alone: the long press has used up the click, and holding on did not fire
    // it again.
    EXPECT_EQ(rec->log, (Log{"down", "long", "up"}));
}

TEST_F(UiFixture, TwoFingersHoldAndReleaseIndependently) {
    auto* left = MakeImage("Left", &canvas->gameObject(), {-150, 0}, {100, 100})->AddComponent<Recorder>();
    auto* right = MakeImage("Right", &canvas->gameObject(), {150, 0}, {100, 100})->AddComponent<Recorder>();
    Frames(1);
    // The second argument is the pointer id; the state of a press is kept by that id, so releasing
    // 2 leaves 1 held.
    Input().Down(Screen({-150, 0}), 1);
    Input().Down(Screen({150, 0}), 2);
    Input().Wait(1);
    Input().Up(Screen({150, 0}), 2);
    Input().Wait(1);
    Frames(2);
    EXPECT_TRUE(Events().IsPointerDown(1));
    EXPECT_FALSE(Events().IsPointerDown(2));
    EXPECT_EQ(right->log, (Log{"down", "up", "click"}));
    EXPECT_EQ(left->log, (Log{"down"}));
    Input().Up(Screen({-150, 0}), 1);
    Frames(2);
    EXPECT_EQ(left->log, (Log{"down", "up", "click"}));
}

TEST_F(UiFixture, NonInteractableButtonsIgnoreTapsAndPressedTintShowsWhileHeld) {
    int clicks = 0;
    auto* b = MakeButton("B", &canvas->gameObject(), {0, 0});
    b->onClick.AddListener([&] { ++clicks; });
    auto* img = b->GetComponent<Image>();
    Frames(1);
    Input().Down(Screen({0, 0}));
    Frames(1);
    EXPECT_EQ(img->TintColor(), b->colors.pressedColor);
    Input().Up(Screen({0, 0}));
    Frames(1);
    EXPECT_EQ(img->TintColor(), b->colors.normalColor);
    EXPECT_EQ(clicks, 1);
    b->SetInteractable(false);
    // Checked with no frame in between: the tint must change within SetInteractable itself.
    EXPECT_EQ(img->TintColor(), b->colors.disabledColor);
    Input().Tap(Screen({0, 0}));
    Frames(3);
    EXPECT_EQ(clicks, 1);
    // The button is enabled again so that the group alone is what blocks the next tap.
    b->SetInteractable(true);
    b->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    Input().Tap(Screen({0, 0}));
    Frames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, AHandlerThatDestroysItsObjectMidTapIsSafe) {
    auto* b = MakeButton("B", &canvas->gameObject(), {0, 0});
    int clicks = 0;
    b->onClick.AddListener([&] {
        ++clicks;
        // Runs in the middle of the button's own click, so the code that delivers the event has to
        // cope with its target being destroyed under it.
        scene->Destroy(&b->gameObject());
    });
    Frames(1);
    Input().Tap(Screen({0, 0}));
    Frames(3);
    // A second tap on the same spot shows that the destroyed button no longer gets clicks.
    Input().Tap(Screen({0, 0}));
    Frames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, FocusLossCancelsHeldPointersWithoutClicks) {
    auto* rec = MakeImage("Panel", &canvas->gameObject(), {0, 0}, {300, 300})->AddComponent<Recorder>();
    Frames(1);
    Input().Down(Screen({0, 0}));
    Frames(2);
    // Takes effect at once, with no frame needed: the held panel gets its up, so it is not left
    // pressed, but no click.
    Events().CancelAll();
    EXPECT_EQ(rec->log, (Log{"down", "up"}));
    EXPECT_EQ(Events().PressedPointerCount(), 0);
}

// The control's order moves around the blocker's 10: 11 with its own canvas sorting, then 0, that
// of the root it sits in, once that canvas is disabled.
TEST_F(UiFixture, ADisabledNestedCanvasDropsItsControlBackUnderAHigherRoot) {
    auto* other = MakeCanvas("Other", 10);
    auto* blocker = MakeImage("Blocker", &other->gameObject(), {0, 0}, {300, 300});
    auto* control = MakeImage("Control", &canvas->gameObject(), {0, 0}, {100, 100});
    auto* nc = control->AddComponent<Canvas>();
    nc->SetOverrideSorting(true);
    nc->SetSortingOrder(11);
    Frames(1);
    Events().UpdateLayout();
    EXPECT_EQ(Events().Raycast(Screen({0, 0})), control);
    nc->SetEnabled(false);  // still drawn and hit, at its parent's order
    Events().UpdateLayout();
    EXPECT_EQ(Events().Raycast(Screen({0, 0})), blocker);
    EXPECT_EQ(nc->EffectiveSortingOrder(), 0);
    other->SetEnabled(false);
    Events().UpdateLayout();
    // With the blocker's canvas off, the control is hit again. Disabling a root canvas takes its
    // content out of hit testing, while disabling a nested one only drops its sorting.
    EXPECT_EQ(Events().Raycast(Screen({0, 0})), control);
}
