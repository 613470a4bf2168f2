/*
 * Builds draw lists from labels and images and inspects the ImGui commands and vertices that come
 * out. The fixture gives the shared atlas pages and the font atlas texture ids of its own, so the
 * id in a draw command tells which texture it reads, and puts the old ids back afterwards. One
 * test counts the draws when glyphs and sprites share a page; the other follows glyph UVs from the
 * page back to the font atlas.
 */
#include "support/UiFixture.h"

#include <imgui.h>

#include <cstring>

#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/UiRenderer.h"

using namespace engine::ui;

namespace {
struct TextDrawTest : UiFixture {
    // Texture ids as a GL renderer sets them: one for each page, another for the font atlas.
    void SetUp() override {
        UiFixture::SetUp();
        // This has to come before the loop, so that PageCount already includes the page the glyphs
        // went to.
        UiFonts::Get();  // its glyphs take their place in the atlas
        SpriteAtlas& atlas = SpriteAtlas::Shared();
        for (int p = 0; p < atlas.PageCount(); ++p) {
            savedIds.push_back(atlas.TextureId(p));
            atlas.SetTextureId(p, uint64_t(100 + p));
        }
        savedFontId = UiFonts::Get().Atlas().TexID;
        // An id outside the 100 + page range, so a draw from the font atlas itself cannot pass for
        // one from a page.
        UiFonts::Get().Atlas().TexID = reinterpret_cast<ImTextureID>(intptr_t(999));
    }
    void TearDown() override {
        SpriteAtlas& atlas = SpriteAtlas::Shared();
        // savedIds was filled in page order, so its index is the page number.
        for (size_t p = 0; p < savedIds.size(); ++p) atlas.SetTextureId(int(p), savedIds[p]);
        UiFonts::Get().Atlas().TexID = savedFontId;
        UiFixture::TearDown();
    }
    Text* Label(const char* name, const char* text, glm::vec2 center) {
        auto* o = scene->CreateGameObject(name, &canvas->transform());
        o->AddComponent<RectTransform>()->Place(glm::vec2(0.5f), {300, 60}, center);
        return o->AddComponent<Text>(text, 30);
    }
    std::vector<uint64_t> savedIds;
    ImTextureID savedFontId = nullptr;
};

int Draws(const ImDrawList& list) {
    int n = 0;
    // Callback commands and commands without indices draw nothing and are not counted.
    for (const ImDrawCmd& c : list.CmdBuffer) n += !c.UserCallback && c.ElemCount > 0;
    return n;
}
}  // namespace

TEST_F(TextDrawTest, TextSharesOneDrawWithTheSpritesOfItsGlyphPage) {
    const Sprite* glyphs = UiFonts::Get().GlyphSprite();
    ASSERT_TRUE(glyphs);
    // Any sprite of the glyphs' page: the glyph sprite itself is one.
    SpriteRef onPage = SpriteAtlas::Shared().Find("__glyphs");
    ASSERT_EQ(onPage.get(), glyphs);
    // Sprites and labels alternate, so a texture change between any two neighbours would split the
    // draw and raise the count above one.
    MakeImage("Card", &canvas->gameObject(), {0, 200}, {40, 40})->GetComponent<Image>()->sprite = onPage;
    Label("Title", "Hello", {0, 100});
    MakeImage("Badge", &canvas->gameObject(), {0, 0}, {40, 40})->GetComponent<Image>()->sprite = onPage;
    Label("Caption", "<b>Bold</b> and plain", {0, -100})->richText = true;
    UiRenderer renderer;
    renderer.Build(*scene, 540, 960);
    const ImDrawList& list = *renderer.DrawData()->CmdLists[0];
    EXPECT_EQ(Draws(list), 1);
    for (const ImDrawCmd& c : list.CmdBuffer) {
        if (c.ElemCount == 0) continue;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(c.TextureId), uintptr_t(100 + glyphs->page));
    }
}

TEST_F(TextDrawTest, GlyphQuadsReadTheSameTexelsFromThePageAsFromTheFontAtlas) {
    const Sprite* glyphs = UiFonts::Get().GlyphSprite();
    ASSERT_TRUE(glyphs);
    // The page holds the font atlas's pixels unchanged.
    unsigned char* font = nullptr;
    int w = 0, h = 0;
    UiFonts::Get().Atlas().GetTexDataAsRGBA32(&font, &w, &h);
    ASSERT_EQ(glyphs->width, w);
    ASSERT_EQ(glyphs->height, h);
    const std::vector<uint8_t>& page = SpriteAtlas::Shared().PagePixels(glyphs->page);
    const int x0 = int(glyphs->uvMin.x * SpriteAtlas::PageSize), y0 = int(glyphs->uvMin.y * SpriteAtlas::PageSize);
    // Compared row by row because a page row is PageSize pixels wide and a font row only w; each
    // pixel takes 4 bytes.
    for (int y = 0; y < h; ++y)
        ASSERT_EQ(std::memcmp(&page[(size_t(y0 + y) * SpriteAtlas::PageSize + size_t(x0)) * 4], font + size_t(y) * size_t(w) * 4,
                              size_t(w) * 4),
                  0)
            << "row " << y;

    // Every glyph quad, outline copies included, maps exactly onto a glyph's rectangle of the atlas.
    Label("Plain", "Ag", {0, 100});
    Text* bold = Label("Outlined", "<b>Wy</b>", {0, -100});
    bold->richText = true;
    bold->outlineColor = engine::Color(0, 0, 0, 1);
    UiRenderer renderer;
    renderer.Build(*scene, 540, 960);
    const ImDrawList& list = *renderer.DrawData()->CmdLists[0];
    // "Ag" gives 2 quads, and the 2 letters of "Wy" give 9 each with the outline: 20 quads, or 80
    // vertices. The tags themselves add none.
    ASSERT_EQ(list.VtxBuffer.Size, (2 + 2 * 9) * 4);
    const float kx = glyphs->uvMax.x - glyphs->uvMin.x, ky = glyphs->uvMax.y - glyphs->uvMin.y;
    for (int q = 0; q < list.VtxBuffer.Size; q += 4) {
        // Vertices 0 and 2 of a quad are opposite corners, enough to give its UV rectangle.
        ImVec2 a = list.VtxBuffer[q].uv, c = list.VtxBuffer[q + 2].uv;
        // Undoes the placement on the page: subtracting uvMin and dividing by the sprite's UV
        // extent gives coordinates from 0 to 1 within the font atlas.
        ImVec4 rect((a.x - glyphs->uvMin.x) / kx, (a.y - glyphs->uvMin.y) / ky, (c.x - glyphs->uvMin.x) / kx,
                    (c.y - glyphs->uvMin.y) / ky);
        bool found = false;
        for (ImFont* f : {UiFonts::Get().Regular(), UiFonts::Get().Bold()})
            for (const ImFontGlyph& g : f->Glyphs)
                found = found || (g.U0 == rect.x && g.V0 == rect.y && g.U1 == rect.z && g.V1 == rect.w);
        EXPECT_TRUE(found) << "quad " << q / 4;
    }
}
