#include "support/UiFixture.h"

#include <imgui.h>

#include "engine/ui/RectMask2D.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiRenderer.h"

using namespace engine::ui;

namespace {
void FlatOn(const ImDrawList*, const ImDrawCmd*) {}

// The commands of the list, one letter each: F the flat shader switched on, R switched back to the
// textured one, D a draw (empty commands left out).
std::string Commands(const ImDrawData& d) {
    std::string out;
    for (const ImDrawCmd& c : d.CmdLists[0]->CmdBuffer) {
        if (c.UserCallback == &FlatOn) out += 'F';
        else if (c.UserCallback == ImDrawCallback_ResetRenderState) out += 'R';
        else if (c.ElemCount > 0) out += 'D';
    }
    return out;
}

std::vector<uint8_t> Panel(int size, int border, uint8_t centre) {
    std::vector<uint8_t> px(size_t(size) * size * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool edge = x < border - 1 || y < border - 1 || x >= size - border + 1 || y >= size - border + 1;
            if (edge) px[(size_t(y) * size + x) * 4 + 3] = 0;  // transparent rounded-off rim
        }
    px[(size_t(size / 2) * size + size / 2) * 4] = centre;
    return px;
}

struct FlatShadingTest : UiFixture {
    FlatShadingTest() { UiDrawContext::SetFlatShading(&FlatOn); }
    ~FlatShadingTest() override { UiDrawContext::SetFlatShading(nullptr); }
};
}  // namespace

TEST_F(FlatShadingTest, PlainShapesSwitchToTheFlatShaderAndTexturedOnesBack) {
    UiRenderer renderer;
    MakeImage("Dim", &canvas->gameObject(), {0, 0}, {540, 960});
    MakeImage("Card", &canvas->gameObject(), {0, 0}, {200, 200});
    auto* label = scene->CreateGameObject("Label", &canvas->transform());
    label->AddComponent<RectTransform>()->Place(glm::vec2(0.5f), {200, 50}, {0, 0});
    label->AddComponent<Text>("Hi", 30);
    MakeImage("Badge", &canvas->gameObject(), {0, 100}, {50, 50});
    auto* caption = scene->CreateGameObject("Caption", &canvas->transform());
    caption->AddComponent<RectTransform>()->Place(glm::vec2(0.5f), {200, 50}, {0, -100});
    caption->AddComponent<Text>("Yo", 30);
    MakeImage("Panel", &canvas->gameObject(), {0, 100}, {200, 200});
    auto* note = scene->CreateGameObject("Note", &canvas->transform());
    note->AddComponent<RectTransform>()->Place(glm::vec2(0.5f), {200, 50}, {0, 100});
    note->AddComponent<Text>("Ok", 30);
    MakeImage("Over", &canvas->gameObject(), {0, 100}, {300, 500});
    renderer.Build(*scene, 540, 960);
    // The screen-wide dimmer switches and the card after it keeps the flat shader, the text goes
    // back to the texture; the badge, the panel and the text between them stay on it (a switch
    // costs more than the texture reads of any shape under a quarter of the screen); the one over
    // a quarter switches again and the list ends on the textured shader.
    EXPECT_EQ(Commands(*renderer.DrawData()), "FDRDFDR");

    UiDrawContext::SetFlatShading(nullptr);
    renderer.Build(*scene, 540, 960);
    EXPECT_EQ(Commands(*renderer.DrawData()), "D");
}

TEST_F(FlatShadingTest, OnlyAWhiteCentreWithItsRingIsDrawnFlat) {
    SpriteAtlas& atlas = SpriteAtlas::Shared();
    const glm::vec4 border(6.0f);
    struct Case {
        const char* name;
        std::vector<uint8_t> pixels;
        glm::vec4 border;
        bool white;
    } cases[] = {
        {"flat-white", Panel(20, 6, 255), border, true},
        {"flat-tinted", Panel(20, 6, 254), border, false},
        // The transparent rim reaches into the ring one pixel past the centre slice.
        {"flat-thin", Panel(20, 6, 255), glm::vec4(4.0f), false},
        {"flat-none", Panel(20, 6, 255), glm::vec4(0.0f), false},
    };
    for (Case& c : cases) {
        SpriteRef s = atlas.Add(c.name, 20, 20, c.pixels, c.border);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->whiteCentre, c.white) << c.name;
    }

    UiRenderer renderer;
    auto* image = MakeImage("Card", &canvas->gameObject(), {0, 0}, {400, 400})->GetComponent<Image>();
    image->type = ImageType::Sliced;
    image->sprite = atlas.Get("flat-white");
    renderer.Build(*scene, 540, 960);
    // Four slices textured, the centre flat, four more textured.
    EXPECT_EQ(Commands(*renderer.DrawData()), "DFDRD");
    ASSERT_EQ(renderer.VertexCount(), 9 * 4);
    image->sprite = atlas.Get("flat-tinted");
    renderer.Build(*scene, 540, 960);
    EXPECT_EQ(Commands(*renderer.DrawData()), "D");
}

TEST_F(FlatShadingTest, OnlyAnOpaqueUnclippedScreenWidePlainRectangleHidesTheView) {
    struct Case {
        const char* name;
        glm::vec2 size;
        float alpha;
        bool sprite;
        bool masked;
        bool covers;
    } cases[] = {
        {"opaque, screen-wide", {540, 960}, 1.0f, false, false, true},
        {"larger than the screen", {600, 1000}, 1.0f, false, false, true},
        {"see-through", {540, 960}, 0.99f, false, false, false},
        {"a pixel short", {540, 959}, 1.0f, false, false, false},
        {"a sprite, not plain", {540, 960}, 1.0f, true, false, false},
        {"inside a mask", {540, 960}, 1.0f, false, true, false},
    };
    SpriteRef dot = SpriteAtlas::Shared().Add("cover-dot", 4, 4, std::vector<uint8_t>(64, 255));
    canvas->gameObject().SetActive(false);
    for (const Case& c : cases) {
        // A canvas of its own for each case; the one before goes away.
        Canvas* own = MakeCanvas(c.name, 1);
        engine::GameObject* parent = &own->gameObject();
        if (c.masked) {
            parent = MakeImage("View", parent, {0, 0}, {200, 200});
            parent->AddComponent<RectMask2D>();
        }
        auto* image = MakeImage("Cover", parent, {0, 0}, c.size)->GetComponent<Image>();
        image->color.a = c.alpha;
        if (c.sprite) image->sprite = dot;
        UiRenderer renderer;
        renderer.Build(*scene, 540, 960);
        EXPECT_EQ(renderer.CoversScreen(), c.covers) << c.name;
        own->gameObject().SetActive(false);
    }
}
