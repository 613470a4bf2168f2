#include "UI/PeripheryScreens.h"

#include <fstream>
#include <memory>

#include "GameManager.h"
#include "UI/RateUs.h"
#include "UI/RateUsPanel.h"
#include "UI/UIBuilder.h"
#include "engine/core/Log.h"

using engine::GameObject;
using engine::Scene;
using engine::Transform;
using nlohmann::json;
namespace ui = engine::ui;

namespace {
std::shared_ptr<const json>& Styles() {
    static std::shared_ptr<const json> styles = std::make_shared<json>(json::object());
    return styles;
}

Transform* T(GameObject* o) { return &o->transform(); }
Transform* T(engine::Component* c) { return &c->gameObject().transform(); }

json ReadObject(const std::filesystem::path& path) {
    std::ifstream in(path);
    json data = in ? json::parse(in, nullptr, false) : json();
    if (data.is_discarded() || !data.is_object()) {
        engine::Log::Error("PeripheryScreens: cannot read {0}; its defaults apply.", path.string());
        return json::object();
    }
    return data;
}

GameObject* BuildRateUsPopup(Scene& scene, Transform* parent) {
    auto styles = Styles();
    UIBuilder b(scene, *styles);
    ui::Image* backdrop = b.Image(parent, "RateUsPopup", "RateUs/Backdrop", engine::Color(0.0f, 0.0f, 0.0f, 0.6f));
    UIBuilder::RectOf(&backdrop->gameObject())->Stretch();
    GameObject* root = &backdrop->gameObject();
    ui::Image* panel = b.Image(T(root), "Panel", "RateUs/Panel", engine::Color(0.16f, 0.19f, 0.26f, 1.0f));
    Transform* p = T(panel);
    b.Label(p, "Title", "RateUs/Title", "ENJOYING THE GAME?", 36.0f)->bold = true;
    ui::Text* description = b.Label(p, "Description", "RateUs/Description", "Tap LOVE IT! to rate us in the store.", 24.0f);
    description->overflow = ui::TextOverflow::Wrap;
    GameObject* stars = b.Node(p, "Stars", "RateUs/Stars");
    for (int i = 0; i < 5; ++i) {
        ui::Image* star = b.Image(T(stars), "Star" + std::to_string(i + 1), "RateUs/Star" + std::to_string(i + 1),
                                  engine::Color(1.0f, 0.76f, 0.03f, 1.0f));
        star->raycastTarget = false;
    }
    auto* rate = root->AddComponent<RateUsPanel>();
    rate->notMuchButton = b.Button(p, "NotMuchButton", "RateUs/NotMuchButton", engine::Color(0.45f, 0.45f, 0.48f, 1.0f));
    rate->loveItButton = b.Button(p, "LoveItButton", "RateUs/LoveItButton", engine::Color(1.0f, 0.7f, 0.0f, 1.0f));
    return root;
}
}  // namespace

void RegisterPeripheryTemplates(const std::filesystem::path& dataDir) {
    auto styles = std::make_shared<json>(dataDir.empty() ? json::object() : ReadObject(dataDir / "screens.json"));
    Styles() = styles;
    Scene::RegisterTemplate("Popup/RateUs", BuildRateUsPopup);
}

void BuildPeriphery(Scene& scene, Transform* root, const std::filesystem::path& dataDir, const GameCanvases& canvases,
                    GameManager& gm) {
    (void)scene;
    (void)root;
    (void)canvases;
    RegisterPeripheryTemplates(dataDir);
    json settings = ReadObject(dataDir / "settings.json");
    if (RateUs* rateUs = gm._rateUs) {
        auto page = settings.find("storePage");
        if (page != settings.end() && page->is_string()) rateUs->StorePage = page->get<std::string>();
        else engine::Log::Error("PeripheryScreens: settings.json has no string \"storePage\"; love-it opens no page.");
    }
}
