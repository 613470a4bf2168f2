/*
 * Builds scene objects from named style entries. The styled widgets go through Node, which creates
 * the object and has Place position its rectangle, and then look the style up again for colours,
 * text and sprite. Button and Slider are put together from the simpler methods and give their
 * children an empty style. Bad or absent style values fall back to defaults, so the widget is
 * still made. The styles are held by reference and must outlive the builder.
 */
#include "UI/UIBuilder.h"

#include <algorithm>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteAtlas.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace {
// Styles come from data/screens.json: a wrong-typed value is logged and the built-in one is used.
template <class T>
T Value(const nlohmann::json& style, const char* key, T fallback, const std::string& styleName) {
    static const engine::JsonReader reader("screens.json");
    return reader.Optional(style, key, std::move(fallback), styleName);
}

// Accepts an array of exactly two numbers; [340] or [1, 2, 3] gives the fallback, without a log
// line.
glm::vec2 Vec2(const nlohmann::json& style, const char* key, glm::vec2 fallback) {
    auto it = style.find(key);
    if (it == style.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}
}  // namespace

const nlohmann::json& UIBuilder::Style(const std::string& key) const {
    // Static, because callers receive a reference: a local object would be gone on return. An
    // empty key, an unknown key and an entry that is not an object all end here, so callers can
    // search the result unchecked.
    static const nlohmann::json empty = nlohmann::json::object();
    if (key.empty() || !_styles.is_object()) return empty;
    auto it = _styles.find(key);
    return it != _styles.end() && it->is_object() ? *it : empty;
}

// A missing or non-string colour falls back quietly; a string that does not parse is logged first.
engine::Color UIBuilder::ColorOf(const nlohmann::json& style, const char* key, const engine::Color& fallback) {
    auto it = style.find(key);
    if (it == style.end() || !it->is_string()) return fallback;
    auto c = engine::ParseHexColor(it->get<std::string>());
    if (!c) engine::Log::Warning("UIBuilder: the colour \"{0}\" is not #rrggbb or #rrggbbaa.", it->get<std::string>());
    return c.value_or(fallback);
}

ui::RectTransform* UIBuilder::RectOf(GameObject* object) {
    if (!object) return nullptr;
    if (auto* r = object->GetComponent<ui::RectTransform>()) return r;
    return object->AddComponent<ui::RectTransform>();
}

void UIBuilder::Place(ui::RectTransform& rect, const nlohmann::json& style) const {
    // A valid stretch wins and returns at once, leaving anchor, size, pos and pivot unread. One
    // with three entries, or with a non-number among its four, is passed over and the other
    // members are tried.
    auto stretch = style.find("stretch");
    if (stretch != style.end() && stretch->is_array() && stretch->size() == 4 &&
        std::all_of(stretch->begin(), stretch->end(), [](const nlohmann::json& v) { return v.is_number(); })) {
        rect.Stretch((*stretch)[0].get<float>(), (*stretch)[1].get<float>(), (*stretch)[2].get<float>(),
                     (*stretch)[3].get<float>());
        return;
    }
    // Absent members are filled from the rectangle's present values, so a style holding just a
    // size of [340, 120] keeps the pivot and position.
    if (style.contains("anchor") || style.contains("size") || style.contains("pos"))
        rect.Place(Vec2(style, "anchor", rect.AnchorMin()), Vec2(style, "size", rect.SizeDelta()),
                   Vec2(style, "pos", rect.AnchoredPosition()), Vec2(style, "pivot", rect.Pivot()));
}

GameObject* UIBuilder::Node(Transform* parent, const std::string& name, const std::string& style) {
    GameObject* object = _scene.CreateGameObject(name, parent);
    ui::RectTransform* rect = object->AddComponent<ui::RectTransform>();
    Place(*rect, Style(style));
    return object;
}

ui::Canvas* UIBuilder::Canvas(Transform* parent, const std::string& name, int sortingOrder) {
    GameObject* object = _scene.CreateGameObject(name, parent);
    object->AddComponent<ui::RectTransform>();
    auto* canvas = object->AddComponent<ui::Canvas>();
    canvas->referenceResolution = {540.0f, 960.0f};
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

ui::Image* UIBuilder::Image(Transform* parent, const std::string& name, const std::string& style,
                            const engine::Color& color) {
    GameObject* object = Node(parent, name, style);
    const nlohmann::json& s = Style(style);
    auto* image = object->AddComponent<ui::Image>();
    image->color = ColorOf(s, "color", color);
    if (auto it = s.find("sprite"); it != s.end() && it->is_string()) {
        image->sprite = ui::SpriteAtlas::Shared().Find(it->get<std::string>());
        // A sprite with a non-zero border is sliced; one without, or a name the atlas does not
        // find, gives the simple type.
        image->type = image->sprite && image->sprite->border != glm::vec4(0.0f) ? ui::ImageType::Sliced : ui::ImageType::Simple;
    }
    return image;
}

ui::Text* UIBuilder::Label(Transform* parent, const std::string& name, const std::string& style,
                           const std::string& text, float fontSize) {
    GameObject* object = Node(parent, name, style);
    const nlohmann::json& s = Style(style);
    auto* label = object->AddComponent<ui::Text>();
    // The style's text beats the argument, which serves as the fallback; the font size works the
    // same way.
    label->SetText(Value(s, "text", text, style));
    label->fontSize = Value(s, "fontSize", fontSize, style);
    label->bold = Value(s, "bold", false, style);
    label->color = ColorOf(s, "textColor", engine::Colors::White);
    label->overflow = ui::TextOverflow::Overflow;
    return label;
}

ui::Button* UIBuilder::Button(Transform* parent, const std::string& name, const std::string& style,
                              const engine::Color& color) {
    ui::Image* background = Image(parent, name, style, color);
    // The stock sprite is for styles that name none. A style naming a sprite the atlas lacks keeps
    // the plain coloured image, hence the second test.
    if (!background->sprite && !Style(style).contains("sprite")) {
        background->sprite = ui::SpriteAtlas::Shared().Find("ui_button");
        if (background->sprite) background->type = ui::ImageType::Sliced;
    }
    GameObject* object = &background->gameObject();
    auto* button = object->AddComponent<ui::Button>();
    button->SetTargetGraphic(background);
    const nlohmann::json& s = Style(style);
    if (s.contains("text")) {
        // The label gets an empty style, since the button's own would also give it the button's
        // anchor and size. Its text values are read here instead, and Stretch then spreads it over
        // the button.
        ui::Text* label = Label(&object->transform(), "Label", {}, Value(s, "text", std::string(), style),
                                Value(s, "fontSize", 24.0f, style));
        label->bold = Value(s, "bold", true, style);
        label->color = ColorOf(s, "textColor", engine::Colors::White);
        RectOf(&label->gameObject())->Stretch();
    }
    return button;
}

ui::Slider* UIBuilder::Slider(Transform* parent, const std::string& name, const std::string& style) {
    GameObject* object = Node(parent, name, style);
    const nlohmann::json& s = Style(style);
    ui::Image* track = object->AddComponent<ui::Image>();
    track->color = ColorOf(s, "color", engine::Color(0.12f, 0.14f, 0.19f, 1.0f));
    auto pill = ui::SpriteAtlas::Shared().Find("ui_pill");
    auto knob = ui::SpriteAtlas::Shared().Find("ui_knob");
    if (pill) {
        track->sprite = pill;
        track->type = ui::ImageType::Sliced;
    }
    auto* slider = object->AddComponent<ui::Slider>();

    GameObject* fillArea = Node(&object->transform(), "Fill Area");
    RectOf(fillArea)->Stretch();
    ui::Image* fill = Image(&fillArea->transform(), "Fill", {}, ColorOf(s, "fillColor", engine::Color(0.36f, 0.7f, 0.95f, 1.0f)));
    RectOf(&fill->gameObject())->Stretch();
    // Fill and handle both ignore the pointer, so hits land on the track, whose object carries the
    // slider.
    fill->raycastTarget = false;
    if (pill) {
        fill->sprite = pill;
        fill->type = ui::ImageType::Sliced;
    }

    GameObject* handleArea = Node(&object->transform(), "Handle Slide Area");
    RectOf(handleArea)->Stretch();
    // Read after Node has applied the style. A height of 40 gives the handle a size delta of (60,
    // 20); its anchors span the full height, so the 20 adds to the 40 and the handle is 60 by 60.
    const float height = RectOf(object)->SizeDelta().y;
    ui::Image* handle = Image(&handleArea->transform(), "Handle", {}, ColorOf(s, "handleColor", engine::Colors::White));
    ui::RectTransform* handleRect = RectOf(&handle->gameObject());
    handleRect->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    handleRect->SetSizeDelta({height * 1.5f, height * 0.5f});
    handle->raycastTarget = false;
    handle->sprite = knob;

    slider->SetFillRect(RectOf(&fill->gameObject()));
    slider->SetHandleRect(handleRect);
    slider->SetTargetGraphic(handle);
    return slider;
}
