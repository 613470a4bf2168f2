/*
 * Fills a scene in two independent halves, a lit 3D stage and one canvas of widgets, after making
 * sure the sprites they name exist in the shared atlas. Sprite generation has to come first,
 * because the image helper looks sprites up by name at the moment a widget is created. The widget
 * half goes through three small helpers that create an object with a placed rectangle, put an
 * image on it, or hang a stretched label under it. All positions, sizes and values are fixed
 * constants, so several of them depend on each other and must be changed together.
 */
#include "engine/ui/WidgetGallery.h"

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/WorldBar.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteGenerator.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIParticles.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::ui {

namespace {
// Recipes for the generator, parsed at build time. Each border is at least as large as the corner
// radius, so a sliced image keeps its round corners when stretched. The pill is the tight case:
// its top and bottom borders of 22 use up the whole height of 44, so it stretches cleanly only in
// width.
const char* kSprites = R"([
  {"name": "gallery_panel", "shape": "roundedRect", "width": 64, "height": 64, "radius": 16,
   "color": "#263248", "outline": "#5b6b8c", "outlineWidth": 3, "border": [20, 20, 20, 20]},
  {"name": "gallery_button", "shape": "roundedRect", "width": 64, "height": 64, "radius": 18,
   "colorTop": "#7ed957", "colorBottom": "#3f9b2a", "outline": "#1f5214", "outlineWidth": 3, "border": [22, 22, 22, 22]},
  {"name": "gallery_pill", "shape": "roundedRect", "width": 64, "height": 44, "radius": 22, "color": "#ffffff",
   "border": [22, 22, 22, 22]},
  {"name": "gallery_circle", "shape": "circle", "width": 128, "height": 128, "color": "#ffffff"},
  {"name": "gallery_ring", "shape": "ring", "width": 128, "height": 128, "thickness": 10, "color": "#ffffff"},
  {"name": "gallery_star", "shape": "star", "width": 96, "height": 96, "color": "#ffd54a", "outline": "#9a6b00", "outlineWidth": 3},
  {"name": "gallery_coin", "width": 64, "height": 64, "layers": [
     {"shape": "circle", "color": "#f6c343", "outline": "#a0740a", "outlineWidth": 4},
     {"glyph": "$", "color": "#a0740a", "x": 8, "y": 8, "w": 48, "h": 48}]},
  {"name": "gallery_arrow", "shape": "arrow", "width": 64, "height": 64, "direction": "right", "color": "#ffffff"}
])";

// A null parent makes a root object. The rectangle is added here, so callers fetch it with
// GetComponent to change it and must not add a second one. Offsets count upwards: a negative y
// moves down from a top anchor, a positive one moves up from a bottom anchor.
GameObject* Node(Scene& s, const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 size,
                 glm::vec2 pos = glm::vec2(0.0f)) {
    GameObject* o = s.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    o->AddComponent<RectTransform>()->Place(anchor, size, pos);
    return o;
}

// The sprite is resolved once, here, so its name must already be in the atlas. The component is
// returned for settings that go beyond tint and type, such as fill amount or aspect.
Image* Img(GameObject* o, const std::string& sprite, const Color& c = Colors::White, ImageType type = ImageType::Simple) {
    auto* img = o->AddComponent<Image>(SpriteAtlas::Shared().Find(sprite), c);
    img->type = type;
    return img;
}

// The text lives on a child stretched over the parent, so its box follows the parent's size and
// the parent stays free to carry an image or a button. The Text is returned so that callers can
// style it.
Text* Label(Scene& s, GameObject* parent, const std::string& text, float size, TextAnchor align = TextAnchor::MiddleCenter) {
    GameObject* o = s.CreateGameObject("Label", &parent->transform());
    o->AddComponent<RectTransform>()->Stretch();
    auto* t = o->AddComponent<Text>(text, size);
    t->alignment = align;
    return t;
}

void Build3D(Scene& s) {
    GameObject* camObj = s.CreateGameObject("Main Camera");
    camObj->SetTag("MainCamera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = Color(0.36f, 0.52f, 0.72f, 1.0f);
    // The main camera is given no pose of its own here; position, direction and field of view are
    // set on the virtual camera below.
    camObj->AddComponent<CameraBrain>();

    GameObject* vcamObj = s.CreateGameObject("Gallery Camera");
    auto* vcam = vcamObj->AddComponent<VirtualCamera>();
    vcam->lens.fieldOfView = 60.0f;
    // The view points about 55 degrees down, so its centre meets the ground near z = -1.7. The
    // objects stand at z = 2 to 6 and therefore appear above the middle of the picture, away from
    // the panel at the bottom.
    vcam->ForceCameraPosition(glm::vec3(0.0f, 9.0f, -8.0f), LookRotation(glm::normalize(glm::vec3(0.0f, -0.82f, 0.57f))));

    GameObject* lightObj = s.CreateGameObject("Sun");
    lightObj->transform().SetRotation(LookRotation(glm::normalize(glm::vec3(0.4f, -1.0f, 0.6f))));
    lightObj->AddComponent<Light>();

    GameObject* ground = s.CreateGameObject("Ground");
    ground->AddComponent<MeshRenderer>(PrimitiveType::Plane, Color(0.45f, 0.62f, 0.35f, 1.0f));
    ground->transform().SetPosition(glm::vec3(0.0f, 0.0f, 4.0f));

    const PrimitiveType types[] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                   PrimitiveType::Cylinder, PrimitiveType::Cone};
    const Color colors[] = {{0.9f, 0.3f, 0.25f, 1}, {0.95f, 0.8f, 0.2f, 1}, {0.3f, 0.6f, 0.95f, 1},
                            {0.7f, 0.4f, 0.9f, 1}, {0.95f, 0.55f, 0.2f, 1}};
    // Sets the shapes in a row at x = -4, -2, 0, 2 and 4, each turned 25 degrees further than the
    // last so that different sides catch the light. The count of 5 must match both arrays above.
    for (int i = 0; i < 5; ++i) {
        GameObject* o = s.CreateGameObject(std::string("Primitive ") + ToString(types[i]));
        // Lifts each shape to stand on the ground at y = 0: capsule and cylinder by 1, box and
        // sphere by 0.5. The cone is overridden to 0, as its origin is at its base.
        float height = types[i] == PrimitiveType::Capsule || types[i] == PrimitiveType::Cylinder ? 1.0f : 0.5f;
        if (types[i] == PrimitiveType::Cone) height = 0.0f;
        o->transform().SetPosition(glm::vec3(-4.0f + 2.0f * float(i), height, 2.0f));
        o->transform().SetEulerAngles(glm::vec3(0.0f, 25.0f * float(i), 0.0f));
        o->AddComponent<MeshRenderer>(types[i], colors[i]);
        if (i == 1) {
            auto* bar = o->AddComponent<WorldBar>();
            bar->offset = glm::vec3(0.0f, 0.9f, 0.0f);
            bar->SetFill(0.65f);
        }
        // The cylinder carries the label as a child, so the local height of 1.6 adds to the
        // cylinder's own 1.0 and the text sits at y = 2.6.
        if (i == 3) {
            GameObject* label = s.CreateGameObject("Damage", &o->transform());
            label->transform().SetLocalPosition(glm::vec3(0.0f, 1.6f, 0.0f));
            auto* wt = label->AddComponent<WorldText>();
            wt->text = "-125";
            wt->color = Color(1.0f, 0.85f, 0.2f, 1.0f);
            wt->fontSize = 0.6f;
        }
    }
    // A composed mesh: a little tower of parts.
    std::vector<Mesh::Part> parts{
        {PrimitiveType::Box, glm::scale(glm::translate(glm::mat4(1.0f), {0, 0.5f, 0}), {1.2f, 1.0f, 1.2f}), {0.8f, 0.8f, 0.85f, 1}},
        {PrimitiveType::Cone, glm::scale(glm::translate(glm::mat4(1.0f), {0, 1.0f, 0}), {1.4f, 0.9f, 1.4f}), {0.7f, 0.2f, 0.2f, 1}}};
    GameObject* tower = s.CreateGameObject("Tower");
    // Each part is scaled first and moved afterwards, so the offsets are not scaled. The box, 1
    // high and centred at 0.5, ends at y = 1, which is where the cone's base is put.
    tower->AddComponent<MeshRenderer>(Mesh::Compose("tower", parts), MakeMaterial(Colors::White));
    tower->transform().SetPosition(glm::vec3(3.0f, 0.0f, 6.0f));
    // A translucent box drawn after the opaque ones.
    GameObject* glass = s.CreateGameObject("Glass");
    glass->AddComponent<MeshRenderer>(PrimitiveType::Box, Color(0.6f, 0.9f, 1.0f, 0.45f));
    // Half of the 1.5 scale set next, so the box rests on the ground.
    glass->transform().SetPosition(glm::vec3(-3.0f, 0.75f, 6.0f));
    glass->transform().SetLocalScale(glm::vec3(1.5f));

    GameObject* line = s.CreateGameObject("Range Ring");
    auto* lr = line->AddComponent<LineRenderer>();
    // Joins the last point to the first. The points stop at 31/32 of a turn, so without this the
    // ring would have a gap.
    lr->loop = true;
    lr->SetWidth(0.08f, 0.08f);
    lr->SetColors(Color(1, 1, 1, 0.9f), Color(1, 0.4f, 0.2f, 0.9f));
    lr->SetPositionCount(32);
    for (int i = 0; i < 32; ++i) {
        float a = float(i) / 32.0f * 6.2831853f;
        // The centre (-2, 2) is the sphere's place in the row, so the ring surrounds it. The
        // height of 0.05 keeps the line from fighting with the ground plane for depth.
        lr->SetPosition(i, glm::vec3(std::cos(a) * 1.3f - 2.0f, 0.05f, std::sin(a) * 1.3f + 2.0f));
    }

    GameObject* sparks = s.CreateGameObject("Sparks");
    sparks->transform().SetPosition(glm::vec3(2.0f, 0.2f, 4.5f));
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->startColor = Gradient(Color(1.0f, 0.8f, 0.3f, 1.0f), Color(1.0f, 0.3f, 0.1f, 1.0f));
    ps->startSize = FloatRange(0.15f, 0.3f);
    ps->startSpeed = FloatRange(1.0f, 2.0f);
    ps->startLifetime = FloatRange(0.6f, 1.2f);
    // With lifetimes of 0.6 to 1.2 seconds, about 36 sparks are alive once emission has settled.
    ps->rateOverTime = 40.0f;
    ps->gravityModifier = 0.3f;
}

void BuildWidgets(Scene& s) {
    GameObject* root = s.CreateGameObject("Gallery Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();

    GameObject* title = Node(s, "Title", root, {0.5f, 1.0f}, {500, 60}, {0, -40});
    auto* tt = Label(s, title, "Widget <color=#ffd54a>gallery</color>", 40);
    tt->bold = true;
    tt->outlineColor = Color(0, 0, 0, 0.7f);

    // With a centred pivot the panel covers 140 to 640 above the bottom edge. The joystick base
    // further down ends at 130, so moving or enlarging either one can make them overlap.
    GameObject* panel = Node(s, "Panel", root, {0.5f, 0.0f}, {510, 500}, {0, 390});
    Img(panel, "gallery_panel", Colors::White, ImageType::Sliced);

    GameObject* play = Node(s, "Play", panel, {0.25f, 1.0f}, {200, 66}, {0, -48});
    Img(play, "gallery_button", Colors::White, ImageType::Sliced);
    play->AddComponent<Button>();
    Label(s, play, "<b>PLAY</b>", 30)->outlineColor = Color(0.1f, 0.3f, 0.05f, 0.8f);

    GameObject* shop = Node(s, "Shop", panel, {0.75f, 1.0f}, {200, 66}, {0, -48});
    Img(shop, "gallery_button", Colors::White, ImageType::Sliced);
    // Same sprite and size as the button beside it, so the two differ only in label and in the
    // look of the disabled state.
    shop->AddComponent<Button>()->SetInteractable(false);
    Label(s, shop, "SHOP", 30);

    GameObject* sw = Node(s, "Vibration", panel, {0.2f, 1.0f}, {90, 44}, {0, -120});
    auto* bg = Img(sw, "gallery_pill", Colors::White, ImageType::Sliced);
    GameObject* knob = Node(s, "Handle", sw, {0.5f, 0.5f}, {38, 38});
    Img(knob, "gallery_circle");
    auto* toggle = sw->AddComponent<Toggle>();
    // The knob's travel of 22 to either side comes from the sizes: half of 90 is 45, less the
    // knob's half width of 19 and a margin of 4.
    toggle->SetSwitch(bg, knob->GetComponent<RectTransform>(), 22.0f, Color(0.4f, 0.85f, 0.4f, 1), Color(0.6f, 0.6f, 0.6f, 1));
    toggle->SetIsOnWithoutNotify(true);

    GameObject* slider = Node(s, "Music", panel, {0.62f, 1.0f}, {260, 30}, {0, -120});
    Img(slider, "gallery_panel", Color(0.3f, 0.3f, 0.35f, 1), ImageType::Sliced);
    GameObject* area = Node(s, "Fill Area", slider, {0.5f, 0.5f}, {0, 0});
    // Insets turn the 260 by 30 slider into an area of 244 by 18, which fill and handle are placed
    // in.
    area->GetComponent<RectTransform>()->Stretch(8, 6, 8, 6);
    GameObject* fill = Node(s, "Fill", area, {0, 0}, {0, 0});
    fill->GetComponent<RectTransform>()->SetAnchors({0, 0}, {0.5f, 1});
    // With no extra size the fill's width comes from its anchors alone, so it is a pure fraction
    // of the area: 0.5 gives 122 of 244.
    fill->GetComponent<RectTransform>()->SetSizeDelta({0, 0});
    Img(fill, "", Color(0.35f, 0.75f, 1.0f, 1));
    GameObject* handle = Node(s, "Handle", area, {0.5f, 0.5f}, {36, 36});
    Img(handle, "gallery_circle");
    auto* sl = slider->AddComponent<Slider>();
    sl->SetFillRect(fill->GetComponent<RectTransform>());
    sl->SetHandleRect(handle->GetComponent<RectTransform>());
    // Set after both rectangles are attached, so the slider already knows the parts that show the
    // value.
    sl->SetValueWithoutNotify(0.7f);

    GameObject* fills = Node(s, "Fills", panel, {0.5f, 1.0f}, {480, 100}, {0, -200});
    GameObject* barBack = Node(s, "Bar", fills, {0.0f, 0.5f}, {180, 28}, {100, 0});
    Img(barBack, "", Color(0.1f, 0.1f, 0.12f, 1));
    GameObject* bar = Node(s, "Bar Fill", barBack, {0.5f, 0.5f}, {180, 28});
    // Unlike the slider's fill, this rectangle keeps the full size of the bar behind it, and the
    // fill amount decides how much of the image is drawn.
    auto* barImg = Img(bar, "", Color(0.9f, 0.25f, 0.2f, 1), ImageType::Filled);
    barImg->SetFillAmount(0.6f);
    GameObject* radial = Node(s, "Radial", fills, {0.55f, 0.5f}, {90, 90});
    // The faint ring is the track; the child below draws the same sprite at the same size, so the
    // bright arc lies exactly on it.
    Img(radial, "gallery_ring", Color(1, 1, 1, 0.25f));
    GameObject* radialFill = Node(s, "Radial Fill", radial, {0.5f, 0.5f}, {90, 90});
    auto* rf = Img(radialFill, "gallery_ring", Color(1.0f, 0.8f, 0.2f, 1), ImageType::Filled);
    rf->fillMethod = FillMethod::Radial360;
    rf->fillOrigin = 2;
    rf->SetFillAmount(0.35f);
    GameObject* star = Node(s, "Star", fills, {0.78f, 0.5f}, {120, 80});
    // The sprite is square but its rectangle is 120 by 80, so the star would be stretched sideways
    // without this.
    Img(star, "gallery_star")->preserveAspect = true;
    GameObject* coin = Node(s, "Coin", fills, {0.94f, 0.5f}, {56, 56});
    Img(coin, "gallery_coin");

    GameObject* rich = Node(s, "Rich Text", panel, {0.5f, 1.0f}, {470, 70}, {0, -290});
    auto* rt = Label(s, rich, "Money <color=#ffd54a>12,500</color> and <b>bold</b> words with a <size=32>bigger</size> one, wrapped across lines.", 22, TextAnchor::UpperLeft);
    rt->color = Color(0.9f, 0.92f, 1.0f, 1.0f);

    GameObject* scroll = Node(s, "Scroll View", panel, {0.3f, 0.0f}, {260, 130}, {0, 80});
    Img(scroll, "", Color(0.08f, 0.1f, 0.16f, 1));
    scroll->AddComponent<RectMask2D>();
    GameObject* content = Node(s, "Content", scroll, {0.5f, 1.0f}, {260, 0});
    // Pivot and anchor are both at the top edge, so the content hangs from the top of the view and
    // extends downwards.
    content->GetComponent<RectTransform>()->SetPivot({0.5f, 1.0f});
    auto* vl = content->AddComponent<VerticalLayoutGroup>();
    vl->spacing = 6;
    vl->padding = {8, 8, 8, 8};
    vl->childAlignment = TextAnchor::UpperCenter;
    for (int i = 0; i < 8; ++i) {
        GameObject* item = Node(s, "Item " + std::to_string(i), content, {0.5f, 0.5f}, {240, 36});
        Img(item, "gallery_panel", Colors::White, ImageType::Sliced);
        Label(s, item, "Quest " + std::to_string(i + 1), 20);
    }
    // The height is worked out by hand: 8 rows of 36, 7 gaps of 6 and 16 of padding make 346. The
    // view is 130 high, which leaves 216 to scroll. Changing the row count, row height, spacing or
    // padding means changing this sum too.
    content->GetComponent<RectTransform>()->SetSizeDelta({260, 8 * 36 + 7 * 6 + 16});
    auto* sv = scroll->AddComponent<ScrollView>();
    sv->SetContent(content->GetComponent<RectTransform>());

    GameObject* field = Node(s, "Amount", panel, {0.78f, 0.0f}, {180, 50}, {0, 120});
    Img(field, "gallery_panel", Color(0.85f, 0.9f, 1.0f, 1), ImageType::Sliced);
    GameObject* fieldText = Node(s, "Text", field, {0.5f, 0.5f}, {0, 0});
    fieldText->GetComponent<RectTransform>()->Stretch(12, 4, 12, 4);
    auto* ft = fieldText->AddComponent<Text>("", 26, Color(0.1f, 0.1f, 0.15f, 1));
    ft->alignment = TextAnchor::MiddleLeft;
    auto* input = field->AddComponent<InputField>();
    input->contentType = ContentType::IntegerNumber;
    input->SetTextComponent(ft);
    // The text deliberately mixes a letter into an integer field, so the picture depends on how
    // the content type treats it.
    input->SetTextWithoutNotify("42x7");

    GameObject* coins = Node(s, "Coins", panel, {0.78f, 0.0f}, {10, 10}, {0, 50});
    auto* cps = coins->AddComponent<ParticleSystem>();
    cps->shape = EmitShape::Circle;
    // This system is measured in canvas units rather than world units, hence a radius of 30 and
    // sizes around 20 where the sparks use fractions. At 6 a second and 2 seconds of life, about
    // 12 coins are alive.
    cps->shapeRadius = 30.0f;
    cps->startSpeed = FloatRange(20.0f, 60.0f);
    cps->startSize = FloatRange(18.0f, 26.0f);
    cps->startLifetime = FloatRange(2.0f);
    cps->rateOverTime = 6.0f;
    coins->AddComponent<UIParticles>()->sprite = SpriteAtlas::Shared().Find("gallery_coin");

    GameObject* stickArea = Node(s, "Joystick", root, {0.5f, 0.0f}, {540, 0});
    // These calls replace the size given at creation: the area spans the full canvas width at the
    // bottom edge, with zero height. The base is centred 75 above it and so covers 20 to 130.
    stickArea->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 0});
    stickArea->GetComponent<RectTransform>()->SetSizeDelta({0, 0});
    stickArea->GetComponent<RectTransform>()->SetPivot({0.5f, 0});
    auto* stick = stickArea->AddComponent<Joystick>();
    GameObject* base = Node(s, "Base", stickArea, {0.5f, 0.0f}, {110, 110}, {0, 75});
    Img(base, "gallery_ring", Color(1, 1, 1, 0.6f));
    GameObject* knob2 = Node(s, "Knob", base, {0.5f, 0.5f}, {50, 50});
    Img(knob2, "gallery_circle", Color(1, 1, 1, 0.85f));
    stick->SetBackground(base->GetComponent<RectTransform>());
    stick->SetHandleRect(knob2->GetComponent<RectTransform>());
}
}  // namespace

void WidgetGallery::Build(Scene& scene) {
    SpriteAtlas& atlas = SpriteAtlas::Shared();
    // The atlas is shared and can outlive a scene, so building the gallery again skips sprites it
    // already holds. An edited recipe therefore has no effect while its name is still in the
    // atlas. Every entry needs a name, because this read-only lookup has no fallback for a missing
    // key.
    for (const auto& d : nlohmann::json::parse(kSprites))
        if (!atlas.Has(d["name"].get<std::string>())) SpriteGenerator::Generate(d, atlas);
    Build3D(scene);
    BuildWidgets(scene);
}

}  // namespace engine::ui
