#pragma once
// Makes interface objects for the screen and popup templates. Each widget takes its place and
// looks from a style entry of data/screens.json:
//   {"anchor": [0.5, 0], "size": [340, 120], "pos": [0, 170], "pivot": [0.5, 0.5],
//    "stretch": [left, bottom, right, top], "color": "#e8a317", "text": "BATTLE", "fontSize": 44,
//    "textColor": "#ffffff", "sprite": "name in the atlas"}
// Missing members keep the defaults the builder passes in.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class UIBuilder {
public:
    UIBuilder(engine::Scene& scene, const nlohmann::json& styles) : _scene(scene), _styles(styles) {}

    const nlohmann::json& Style(const std::string& key) const;

    // An object with a rectangle placed by the style.
    engine::GameObject* Node(engine::Transform* parent, const std::string& name, const std::string& style = {});
    engine::ui::Canvas* Canvas(engine::Transform* parent, const std::string& name, int sortingOrder);
    engine::ui::Image* Image(engine::Transform* parent, const std::string& name, const std::string& style,
                             const engine::Color& color = engine::Colors::White);
    engine::ui::Text* Label(engine::Transform* parent, const std::string& name, const std::string& style,
                            const std::string& text = {}, float fontSize = 24.0f);
    // An image with a button and a centred label child named "Label".
    engine::ui::Button* Button(engine::Transform* parent, const std::string& name, const std::string& style,
                               const engine::Color& color = engine::Color(0.23f, 0.26f, 0.34f, 1.0f));
    // Background, fill area with its fill, and a handle, left to right from 0 to 1.
    engine::ui::Slider* Slider(engine::Transform* parent, const std::string& name, const std::string& style);

    static engine::ui::RectTransform* RectOf(engine::GameObject* object);

private:
    void Place(engine::ui::RectTransform& rect, const nlohmann::json& style) const;
    static engine::Color ColorOf(const nlohmann::json& style, const char* key, const engine::Color& fallback);

    engine::Scene& _scene;
    const nlohmann::json& _styles;
};
