#include "support/UiFixture.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine::ui;

TEST(CanvasScaling, ScaleFactorMatchesWidthHeightOrABlend) {
    struct Case {
        int w, h;
        float match;
        float expected;
    } cases[] = {
        {540, 960, 0.5f, 1.0f},    // the reference screen
        {1080, 1920, 0.5f, 2.0f},  // same shape, twice the size
        {1080, 1920, 0.0f, 2.0f},
        {1080, 2400, 0.0f, 2.0f},  // taller phone, width matched
        {1080, 2400, 1.0f, 2.5f},  // height matched
        {1080, 2400, 0.5f, 2.2360680f},  // geometric blend: sqrt(2 * 2.5)
        {1080, 2400, 7.0f, 2.5f},  // out-of-range match clamps to 1
        {0, 960, 0.5f, 1.0f},      // no screen yet
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ComputeScaleFactor(ScaleMode::ScaleWithScreenSize, {540, 960}, c.match, 1.0f, c.w, c.h),
                    c.expected, 1e-5f)
            << c.w << "x" << c.h << " match " << c.match;
    EXPECT_EQ(Canvas::ComputeScaleFactor(ScaleMode::ConstantPixelSize, {540, 960}, 0.5f, 1.5f, 1080, 2400), 1.5f);
}

TEST_F(UiFixture, AnchoredWidgetsFollowTheScreenAndHitTestingScales) {
    engine::Screen::SetSize(1080, 1920);
    auto* corner = MakeImage("Corner", &canvas->gameObject(), {0, 0}, {100, 50});
    auto* rt = corner->GetComponent<RectTransform>();
    rt->Place({1, 1}, {100, 50}, {-10, -10}, {1, 1});  // top-right corner, 10 units in
    Events().UpdateLayout();
    Rect r = rt->ScreenRect();
    EXPECT_NEAR(r.x, 1080 - 20 - 200, 1e-3);
    EXPECT_NEAR(r.y, 1920 - 20 - 100, 1e-3);
    EXPECT_NEAR(r.width, 200, 1e-3);
    EXPECT_NEAR(r.height, 100, 1e-3);
    EXPECT_EQ(Events().Raycast({1080 - 30, 1920 - 30}), corner);
    EXPECT_EQ(Events().Raycast({1080 - 10, 1920 - 10}), nullptr);
    // World position of an interface object is its pivot in screen pixels.
    EXPECT_NEAR(corner->transform().Position().x, 1060, 1e-3);
    EXPECT_NEAR(corner->transform().Position().y, 1900, 1e-3);
}

TEST_F(UiFixture, StretchedRectTakesTheParentMinusInsets) {
    auto* panel = MakeImage("Panel", &canvas->gameObject(), {0, 0}, {400, 300});
    auto* fill = MakeImage("Fill", panel, {0, 0}, {0, 0});
    auto* rt = fill->GetComponent<RectTransform>();
    rt->Stretch(10, 20, 30, 40);
    Events().UpdateLayout();
    Rect r = rt->ScreenRect();
    EXPECT_NEAR(r.x, 270 - 200 + 10, 1e-3);
    EXPECT_NEAR(r.y, 480 - 150 + 20, 1e-3);
    EXPECT_NEAR(r.width, 400 - 40, 1e-3);
    EXPECT_NEAR(r.height, 300 - 60, 1e-3);
}

TEST_F(UiFixture, MovingTheTransformMovesTheAnchoredPosition) {
    auto* card = MakeImage("Card", &canvas->gameObject(), {0, 0}, {100, 100});
    auto* rt = card->GetComponent<RectTransform>();
    Events().UpdateLayout();
    // A tween or game code moves the object in world space: the layout keeps the move.
    card->transform().SetPosition({300, 500, 0});
    Events().UpdateLayout();
    EXPECT_NEAR(rt->AnchoredPosition().x, 30, 1e-3);
    EXPECT_NEAR(rt->AnchoredPosition().y, 20, 1e-3);
    EXPECT_NEAR(card->transform().Position().x, 300, 1e-3);
    Events().UpdateLayout();
    EXPECT_NEAR(rt->AnchoredPosition().x, 30, 1e-3);  // taken back once, not every pass
    rt->SetWorldPosition({100, 100, 0});
    Events().UpdateLayout();
    EXPECT_NEAR(card->transform().Position().x, 100, 1e-3);
    EXPECT_NEAR(card->transform().Position().y, 100, 1e-3);
}

TEST_F(UiFixture, ScaledObjectsHitTestThroughTheirTransform) {
    auto* card = MakeImage("Card", &canvas->gameObject(), {0, 0}, {100, 100});
    card->transform().SetLocalScale({2, 2, 1});
    Events().UpdateLayout();
    EXPECT_EQ(Events().Raycast(Screen({90, 0})), card);
    card->transform().SetLocalEulerAngles({0, 0, 45});
    card->transform().SetLocalScale({1, 1, 1});
    Events().UpdateLayout();
    EXPECT_EQ(Events().Raycast(Screen({0, 65})), card);   // the rotated corner reaches up
    EXPECT_EQ(Events().Raycast(Screen({45, 45})), nullptr);  // the square's old corner is empty
}

TEST_F(UiFixture, VerticalLayoutStacksChildrenFromTheTop) {
    auto* list = MakeImage("List", &canvas->gameObject(), {0, 0}, {200, 400});
    auto* vl = list->AddComponent<VerticalLayoutGroup>();
    vl->spacing = 10;
    vl->padding = {5, 5, 20, 0};
    vl->childAlignment = TextAnchor::UpperCenter;
    std::vector<RectTransform*> items;
    for (int i = 0; i < 3; ++i) items.push_back(MakeImage("Item", list, {0, 0}, {100, 50})->GetComponent<RectTransform>());
    items[1]->gameObject().SetActive(false);
    Events().UpdateLayout();
    // Top of the list is at 480 + 200; items start 20 below it, inactive ones take no room.
    EXPECT_NEAR(items[0]->ScreenRect().Max().y, 680 - 20, 1e-3);
    EXPECT_NEAR(items[2]->ScreenRect().Max().y, 680 - 20 - 50 - 10, 1e-3);
    EXPECT_NEAR(items[2]->ScreenCenter().x, 270, 1e-3);
    EXPECT_NEAR(vl->PreferredSize(*list->GetComponent<RectTransform>()).y, 20 + 50 + 10 + 50, 1e-3);
}

TEST_F(UiFixture, HorizontalLayoutControllingWidthSharesTheRoom) {
    auto* row = MakeImage("Row", &canvas->gameObject(), {0, 0}, {300, 50});
    auto* hl = row->AddComponent<HorizontalLayoutGroup>();
    hl->childControlWidth = true;
    hl->childForceExpandWidth = true;
    auto* a = MakeImage("A", row, {0, 0}, {50, 50})->GetComponent<RectTransform>();
    auto* b = MakeImage("B", row, {0, 0}, {50, 50})->GetComponent<RectTransform>();
    b->gameObject().AddComponent<LayoutElement>()->flexibleWidth = 2;
    Events().UpdateLayout();
    // 200 spare units: one share to A, two to B.
    EXPECT_NEAR(a->ScreenRect().width, 50 + 200.0f / 3, 1e-3);
    EXPECT_NEAR(b->ScreenRect().width, 50 + 400.0f / 3, 1e-3);
    EXPECT_NEAR(a->ScreenRect().x, 270 - 150, 1e-3);
    EXPECT_NEAR(b->ScreenRect().Max().x, 270 + 150, 1e-3);
}

TEST_F(UiFixture, GridFillsRowsAndAFitterSizesScrollContent) {
    auto* content = MakeImage("Content", &canvas->gameObject(), {0, 0}, {320, 0});
    auto* rt = content->GetComponent<RectTransform>();
    rt->Place({0.5f, 1}, {320, 0}, {0, 0}, {0.5f, 1});
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 80};
    grid->spacing = {10, 10};
    content->AddComponent<ContentSizeFitter>();
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(MakeImage("Cell", content, {0, 0}, {1, 1})->GetComponent<RectTransform>());
    Events().UpdateLayout();
    EXPECT_EQ(grid->Columns(320), 3);  // 100 + 10 + 100 + 10 + 100 = 320
    EXPECT_NEAR(rt->ScreenRect().height, 3 * 80 + 2 * 10, 1e-3);
    EXPECT_NEAR(cells[3]->ScreenRect().x, cells[0]->ScreenRect().x, 1e-3);  // fourth cell starts row two
    EXPECT_NEAR(cells[0]->ScreenRect().y - cells[3]->ScreenRect().y, 90, 1e-3);
}

TEST_F(UiFixture, ComponentsAddedOrRemovedBetweenPassesChangeTheNextPass) {
    auto* list = MakeImage("List", &canvas->gameObject(), {0, 0}, {200, 400});
    auto* a = MakeImage("A", list, {0, 0}, {100, 50})->GetComponent<RectTransform>();
    auto* b = MakeImage("B", list, {0, 0}, {100, 50})->GetComponent<RectTransform>();
    auto drawn = [&](engine::GameObject* o) {
        for (const UiDrawItem& item : UiLayout::Update(*scene, 540, 960))
            if (&item.graphic->gameObject() == o) return true;
        return false;
    };
    Events().UpdateLayout();
    EXPECT_NEAR(a->ScreenCenter().y, b->ScreenCenter().y, 1e-3);  // both centred, no group yet

    // A group added after a pass arranges the children at the next one.
    auto* vl = list->AddComponent<VerticalLayoutGroup>();
    vl->childAlignment = TextAnchor::UpperCenter;
    Events().UpdateLayout();
    EXPECT_NEAR(a->ScreenRect().Max().y, 680, 1e-3);
    EXPECT_NEAR(b->ScreenRect().Max().y, 630, 1e-3);

    // A graphic added after a pass draws; destroyed, it stops drawing at once and after the sweep.
    auto* label = list->AddComponent<Text>("Hi", 20);
    EXPECT_TRUE(drawn(list));
    list->GetComponent<Image>()->SetEnabled(false);
    EXPECT_TRUE(drawn(list));
    scene->Destroy(label);
    EXPECT_FALSE(drawn(list));
    scene->Step(0.016f);
    EXPECT_FALSE(drawn(list));
    list->GetComponent<Image>()->SetEnabled(true);
    EXPECT_TRUE(drawn(list));

    // A destroyed group stops arranging: a size change then keeps the child where its anchors put it.
    scene->Destroy(vl);
    scene->Step(0.016f);
    b->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    b->SetAnchoredPosition({0, 0});
    b->SetSizeDelta({100, 80});
    Events().UpdateLayout();
    EXPECT_NEAR(b->ScreenCenter().y, 480, 1e-3);
    EXPECT_NEAR(b->ScreenRect().height, 80, 1e-3);
}
