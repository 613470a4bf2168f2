/*
 * Checks how UI elements become Dear ImGui draw data, and how sprites are generated and packed
 * into atlas pages. The drawing tests build a 540 by 960 frame and inspect vertex counts,
 * positions and clip rectangles, so they need no window. The sprite tests read pixels straight
 * from an atlas page by turning a sprite's texture coordinates back into pixel positions. A last
 * test runs a whole widget gallery through the same renderer.
 */
#include "support/UiFixture.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "engine/ui/RectMask2D.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/SpriteGenerator.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/WidgetGallery.h"

using namespace engine::ui;

TEST_F(UiFixture, DrawListsHoldEveryVisibleElementAndNothingHidden) {
    UiRenderer renderer;
    auto* panel = MakeImage("Panel", &canvas->gameObject(), {0, 0}, {200, 200});
    renderer.Build(*scene, 540, 960);
    int one = renderer.VertexCount();
    // A plain image is one quad of 4 vertices. The five letters of "Hello" then add 20 more.
    EXPECT_EQ(one, 4);
    auto* label = scene->CreateGameObject("Label", &panel->transform());
    label->AddComponent<RectTransform>()->Stretch();
    label->AddComponent<Text>("Hello", 30);
    renderer.Build(*scene, 540, 960);
    EXPECT_EQ(renderer.VertexCount(), 4 + 5 * 4);  // a quad per glyph
    panel->GetComponent<Image>()->color.a = 0.0f;  // invisible but still a target
    renderer.Build(*scene, 540, 960);
    // The transparent panel drops its own 4 vertices, but its child label is still drawn.
    EXPECT_EQ(renderer.VertexCount(), 5 * 4);
    canvas->SetEnabled(false);
    renderer.Build(*scene, 540, 960);
    EXPECT_EQ(renderer.VertexCount(), 0);
    EXPECT_EQ(renderer.ElementCount(), 0);
}

TEST_F(UiFixture, FilledImagesDrawOnlyTheirShare) {
    UiRenderer renderer;
    auto* img = MakeImage("Bar", &canvas->gameObject(), {0, 0}, {200, 40})->GetComponent<Image>();
    img->type = ImageType::Filled;
    img->SetFillAmount(0.25f);
    renderer.Build(*scene, 540, 960);
    ImDrawData* d = renderer.DrawData();
    ASSERT_EQ(d->CmdListsCount, 1);
    const ImDrawList* list = d->CmdLists[0];
    ASSERT_EQ(list->VtxBuffer.Size, 4);
    float minX = 1e9f, maxX = -1e9f;
    for (const ImDrawVert& v : list->VtxBuffer) minX = std::min(minX, v.pos.x), maxX = std::max(maxX, v.pos.x);
    // The bar is 200 wide and centred at x 270, so it starts at 170. A quarter of it is 50, which
    // puts the right edge at 220.
    EXPECT_NEAR(minX, 170.0f, 1e-3f);
    EXPECT_NEAR(maxX, 220.0f, 1e-3f);
    img->fillMethod = FillMethod::Radial360;
    img->SetFillAmount(0.0f);
    renderer.Build(*scene, 540, 960);
    // An empty radial fill must give no geometry at all, not a quad without area. Half a circle
    // needs more than the 4 vertices of one quad.
    EXPECT_EQ(renderer.VertexCount(), 0);
    img->SetFillAmount(0.5f);
    renderer.Build(*scene, 540, 960);
    EXPECT_GT(renderer.VertexCount(), 4);
}

TEST_F(UiFixture, MasksBecomeClipRectanglesInDrawListSpace) {
    UiRenderer renderer;
    auto* view = MakeImage("View", &canvas->gameObject(), {0, 0}, {100, 100});
    view->AddComponent<RectMask2D>();
    MakeImage("Item", view, {0, 0}, {300, 300});
    renderer.Build(*scene, 540, 960);
    const ImDrawList* list = renderer.DrawData()->CmdLists[0];
    // Changing the clip rectangle starts a new draw command, so the masked item is in the last
    // one.
    ASSERT_GE(list->CmdBuffer.Size, 2);
    // ClipRect holds two corners, not a position and a size. The 100 by 100 view is centred at
    // (270, 480), so it runs from (220, 430) to (320, 530), although the item inside is 300 wide.
    ImVec4 clip = list->CmdBuffer.back().ClipRect;
    EXPECT_NEAR(clip.x, 220, 1e-3f);
    EXPECT_NEAR(clip.y, 430, 1e-3f);  // y runs down in draw lists
    EXPECT_NEAR(clip.z, 320, 1e-3f);
    EXPECT_NEAR(clip.w, 530, 1e-3f);
}

TEST(SpriteGenerator, MakesShapesAndRejectsBadDescriptions) {
    engine::Log::StartCapture();
    SpriteAtlas atlas;
    auto circle = SpriteGenerator::Generate(
        nlohmann::json::parse(R"({"name": "dot", "shape": "circle", "width": 32, "height": 32, "color": "#ff0000"})"), atlas);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->width, 32);
    const auto& px = atlas.PagePixels(circle->page);
    // Texture coordinates are fractions of a page, so multiplying by PageSize gives the sprite's
    // corner in pixels. A pixel takes 4 bytes, with alpha at offset 3.
    auto alphaAt = [&](int x, int y) {
        int ax = int(circle->uvMin.x * SpriteAtlas::PageSize) + x, ay = int(circle->uvMin.y * SpriteAtlas::PageSize) + y;
        return px[(size_t(ay) * SpriteAtlas::PageSize + ax) * 4 + 3];
    };
    EXPECT_EQ(alphaAt(16, 16), 255);
    EXPECT_EQ(alphaAt(0, 0), 0);
    // This reads the red byte, at offset 0, of the same centre pixel. The colour #ff0000 makes it
    // 255.
    EXPECT_EQ(px[(size_t(int(circle->uvMin.y * 2048) + 16) * 2048 + int(circle->uvMin.x * 2048) + 16) * 4], 255);
    auto glyph = SpriteGenerator::Generate(
        nlohmann::json::parse(R"({"name": "plus", "glyph": "+", "width": 40, "height": 40, "border": [1, 2, 3, 4]})"), atlas);
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph->border, glm::vec4(1, 2, 3, 4));
    // Bad descriptions give an empty result rather than an exception: no name, a width of 5000
    // against a 2048 page, text where a number belongs, and a file that doesn't exist.
    EXPECT_FALSE(SpriteGenerator::Generate(nlohmann::json::parse(R"({"shape": "circle"})"), atlas));
    EXPECT_FALSE(SpriteGenerator::Generate(nlohmann::json::parse(R"({"name": "big", "width": 5000})"), atlas));
    EXPECT_FALSE(SpriteGenerator::Generate(nlohmann::json::parse(R"({"name": "bad", "width": "wide"})"), atlas));
    EXPECT_FALSE(SpriteGenerator::Generate(nlohmann::json::parse(R"({"name": "png", "file": "/nonexistent.png"})"), atlas));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "big"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "bad"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "/nonexistent.png"));
    EXPECT_FALSE(atlas.Get("missing"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "missing"));
    // The return value is 0 when the file can't be read, so one missing file doesn't end the run.
    EXPECT_EQ(SpriteGenerator::LoadFile("/nonexistent.json", atlas), 0);
    engine::Log::StopCapture();
}

// The key must read as a key at icon size: a ring with an open hole up left, a shaft across the
// middle and teeth down right, and nothing in the two empty corners a plus sign would fill.
TEST(SpriteGenerator, KeyShapeHasABowWithAHoleAShaftAndTeeth) {
    SpriteAtlas atlas;
    auto key = SpriteGenerator::Generate(
        nlohmann::json::parse(R"({"name": "key", "shape": "key", "width": 48, "height": 48, "color": "#ffd54f"})"), atlas);
    ASSERT_TRUE(key);
    const auto& px = atlas.PagePixels(key->page);
    auto alphaAt = [&](int x, int y) {  // y down, as stored
        int ax = int(key->uvMin.x * SpriteAtlas::PageSize) + x, ay = int(key->uvMin.y * SpriteAtlas::PageSize) + y;
        return int(px[(size_t(ay) * SpriteAtlas::PageSize + ax) * 4 + 3]);
    };
    EXPECT_EQ(alphaAt(12, 12), 0) << "the bow's hole";
    EXPECT_EQ(alphaAt(12, 4), 255) << "the bow's ring above the hole";
    EXPECT_EQ(alphaAt(4, 12), 255) << "the bow's ring left of the hole";
    // This point and the next lie on the diagonal where x equals y, which the shaft follows from
    // upper left to lower right.
    EXPECT_EQ(alphaAt(24, 24), 255) << "the shaft through the middle";
    EXPECT_EQ(alphaAt(32, 32), 255) << "the shaft towards the tip";
    EXPECT_EQ(alphaAt(4, 44), 0) << "the lower left corner";
    EXPECT_EQ(alphaAt(44, 4), 0) << "the upper right corner";
    // Both tooth points have a y 7 greater than their x, which puts them below the shaft's
    // diagonal.
    EXPECT_EQ(alphaAt(35, 42), 255) << "the tip's tooth below the shaft";
    EXPECT_EQ(alphaAt(30, 37), 255) << "the second tooth";
}

TEST(SpriteAtlas, PacksSpritesWithoutOverlapAndLoadsPng) {
    SpriteAtlas atlas;
    std::vector<engine::ui::SpriteRef> sprites;
    // Widths vary from 100 to 106, so the packer can't rely on equal columns. Together the sprites
    // cover about 4.63 million pixels, more than the 4.19 million of one 2048 page.
    for (int i = 0; i < 500; ++i)
        sprites.push_back(atlas.Add("s" + std::to_string(i), 100 + i % 7, 90, std::vector<uint8_t>((100 + i % 7) * 90 * 4, uint8_t(i))));
    EXPECT_EQ(atlas.PageCount(), 2);  // 500 sprites of ~100x90 overflow one 2048 page
    for (size_t i = 0; i < sprites.size(); ++i)
        for (size_t j = i + 1; j < sprites.size(); ++j) {
            const auto& a = *sprites[i];
            const auto& b = *sprites[j];
            if (a.page != b.page) continue;
            // Two rectangles are apart when one ends before the other begins on either axis. The
            // <= allows them to share an edge.
            bool apart = a.uvMax.x <= b.uvMin.x || b.uvMax.x <= a.uvMin.x || a.uvMax.y <= b.uvMin.y || b.uvMax.y <= a.uvMin.y;
            ASSERT_TRUE(apart) << i << " overlaps " << j;
        }
    auto png = atlas.LoadPng("golden", std::string(GAME_SOURCE_DIR) + "/tests/fixtures/golden/widget_gallery.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 540);
    EXPECT_EQ(png->height, 960);
}

TEST(WidgetGallery, BuildsAndDrawsHeadless) {
    engine::Scene scene;
    WidgetGallery::Build(scene);
    // A few frames let the new widgets start up and take their layout before anything is drawn.
    for (int i = 0; i < 3; ++i) scene.Step(1.0f / 60.0f);
    UiRenderer renderer;
    renderer.Build(scene, 540, 960);
    // These are only lower bounds, so the gallery can gain widgets without breaking the test,
    // while an empty or mostly missing one still fails.
    EXPECT_GT(renderer.ElementCount(), 30);
    EXPECT_GT(renderer.VertexCount(), 1000);
}
