/*
 * Builds the widget trees of two offer popups and of the lobby's out-of-keys ad button from one
 * shared JSON style table. RegisterOfferTemplates puts that table in place, generates the sprites
 * it lists and registers the two popup builders, so it has to run before anything is built for the
 * styles to apply. A popup builder makes a backdrop as the root, puts the controller component on
 * it and stores the created widgets in that component's fields. No click listeners are attached
 * here; the builders just hand over the buttons.
 */
#include "UI/OfferScreens.h"

#include "LobbyController.h"
#include "Rewards/OutOfKeysReward.h"
#include "UI/AdOrClosePanel.h"
#include "UI/AnimateRewardButton.h"
#include "UI/PayAdNoPanel.h"
#include "UI/Screens.h"
#include "engine/core/Log.h"
#include "UI/UIBuilder.h"
#include "engine/core/Scene.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/SpriteGenerator.h"

using engine::GameObject;
using engine::Scene;
using engine::Transform;
using nlohmann::json;
namespace ui = engine::ui;

namespace {
// Returns a reference to a function-local static, so the assignment in RegisterOfferTemplates is
// what the builders read later. It starts as an empty object, which keeps the dereference in the
// builders valid before any registration.
std::shared_ptr<const json>& Styles() {
    static std::shared_ptr<const json> styles = std::make_shared<json>(json::object());
    return styles;
}

Transform* T(GameObject* o) { return &o->transform(); }
Transform* T(engine::Component* c) { return &c->gameObject().transform(); }

// A picture that lets taps through to the button under it.
ui::Image* Icon(UIBuilder& b, Transform* parent, const char* name, const char* style) {
    ui::Image* image = b.Image(parent, name, style);
    image->raycastTarget = false;
    return image;
}

// The text counterpart of Icon: raycasts are off so that the label does not take the tap meant for
// the button it lies on.
ui::Text* ButtonText(UIBuilder& b, Transform* parent, const char* name, const char* style) {
    ui::Text* label = b.Label(parent, name, style);
    label->raycastTarget = false;
    return label;
}

GameObject* BuildPayAdNoPopup(Scene& scene, Transform* parent) {
    // The local copy of the shared pointer keeps the table alive while the builder works from it,
    // even if the shared one is replaced.
    auto styles = Styles();
    UIBuilder b(scene, *styles);
    ui::Image* backdrop = b.Image(parent, "PayAdNoPopup", "PayAdNo/Backdrop", engine::Color(0.0f, 0.0f, 0.0f, 0.6f));
    UIBuilder::RectOf(&backdrop->gameObject())->Stretch();
    GameObject* root = &backdrop->gameObject();
    ui::Image* panel = b.Image(T(root), "Panel", "PayAdNo/Panel", engine::Color(0.16f, 0.19f, 0.26f, 1.0f));
    Transform* p = T(panel);
    // The controller sits on the backdrop, not on the panel, because PayAdNoPanel::DestroyPopup
    // destroys its own game object and the whole popup has to go with it.
    auto* popup = root->AddComponent<PayAdNoPanel>();
    // The texts start empty; PayAdNoPanel::SetText fills title, message and price.
    popup->_titleTMP = b.Label(p, "Title", "PayAdNo/Title", "", 44.0f);
    popup->_redMessageTMP = b.Label(p, "RedMessage", "PayAdNo/RedMessage", "", 30.0f);
    ui::Button* pay = b.Button(p, "PayButton", "PayAdNo/PayButton", engine::Color(0.26f, 0.63f, 0.28f, 1.0f));
    Icon(b, T(pay), "Icon", "PayAdNo/PayIcon");
    popup->_priceTMP = ButtonText(b, T(pay), "Price", "PayAdNo/Price");
    popup->payButton = pay;
    ui::Button* ad = b.Button(p, "AdButton", "PayAdNo/AdButton", engine::Color(0.12f, 0.53f, 0.9f, 1.0f));
    Icon(b, T(ad), "Icon", "PayAdNo/AdIcon");
    ButtonText(b, T(ad), "Label", "PayAdNo/AdLabel");
    popup->adButton = ad;
    // Built active; PayAdNoPanel::Activate hides it and brings it back when its countdown ends.
    popup->noThanksButton = b.Button(p, "NoThanksButton", "PayAdNo/NoThanksButton", engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    return root;
}
// Follows the same steps as BuildPayAdNoPopup, but has no pay button, and the ad button's label is
// kept in the controller so that its text can be changed later.
GameObject* BuildAdOrClosePopup(Scene& scene, Transform* parent) {
    auto styles = Styles();
    UIBuilder b(scene, *styles);
    ui::Image* backdrop = b.Image(parent, "AdOrClosePopup", "AdOrClose/Backdrop", engine::Color(0.0f, 0.0f, 0.0f, 0.6f));
    UIBuilder::RectOf(&backdrop->gameObject())->Stretch();
    GameObject* root = &backdrop->gameObject();
    ui::Image* panel = b.Image(T(root), "Panel", "AdOrClose/Panel", engine::Color(0.16f, 0.19f, 0.26f, 1.0f));
    Transform* p = T(panel);
    auto* popup = root->AddComponent<AdOrClosePanel>();
    popup->_titleTMP = b.Label(p, "Title", "AdOrClose/Title", "", 44.0f);
    popup->_descriptionTMP = b.Label(p, "Description", "AdOrClose/Description", "", 26.0f);
    Icon(b, p, "KeyIcon", "AdOrClose/KeyIcon");
    ui::Button* ad = b.Button(p, "AdButton", "AdOrClose/AdButton", engine::Color(0.12f, 0.53f, 0.9f, 1.0f));
    Icon(b, T(ad), "Icon", "AdOrClose/AdIcon");
    popup->_adButtonTextTMP = ButtonText(b, T(ad), "Label", "AdOrClose/AdLabel");
    popup->adButton = ad;
    popup->noThanksButton =
        b.Button(p, "NoThanksButton", "AdOrClose/NoThanksButton", engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    return root;
}
}  // namespace

AnimateRewardButton* BuildOutOfKeysButton(const LobbyCanvas& lobby, LobbyController* lobbyController) {
    // Without a canvas there is no scene to build in, so callers must be ready for a null result.
    if (!lobby.canvas) return nullptr;
    Scene& scene = lobby.canvas->GetScene();
    auto styles = Styles();
    UIBuilder b(scene, *styles);
    GameObject* root = b.Node(T(lobby.canvas), "OutOfKeysAdButton", "Lobby/OutOfKeysAdButton");
    ui::Image* rays = Icon(b, T(root), "Rays", "Lobby/OutOfKeysRays");
    ui::Button* button = b.Button(T(root), "AdButton", "Lobby/OutOfKeysButton", engine::Color(0.26f, 0.63f, 0.28f, 1.0f));
    UIBuilder::RectOf(&button->gameObject())->Stretch();
    auto* animate = root->AddComponent<AnimateRewardButton>();
    animate->adButton = button;
    animate->_rotationTransform = &rays->gameObject();
    animate->_rootTransform = root;
    // The button's text is found by the child name "Label"; if there is no such child, the field
    // keeps its default.
    if (engine::Transform* label = button->transform().Find("Label"))
        animate->_buttonTextTMP = label->gameObject().GetComponent<ui::Text>();
    root->SetActive(false);
    // A null controller and an empty offer handle end the same way: an error is logged and the
    // button is still returned, hidden and tied to no offer.
    OutOfKeysReward* offer = lobbyController ? lobbyController->_outOfKeysReward.Get() : nullptr;
    if (offer) offer->_animateRewardButton = animate;
    else engine::Log::Error("OfferScreens: the lobby has no out-of-keys offer for its ad button.");
    return animate;
}

void RegisterOfferTemplates(std::shared_ptr<const json> styles) {
    // A null table is replaced by an empty object, since the builders dereference the pointer
    // unchecked.
    Styles() = styles ? styles : std::make_shared<json>(json::object());
    // Entries without a string name are passed over, and a name the shared atlas already holds is
    // not generated again, so registering twice does not redo those sprites.
    if (auto it = Styles()->find("Offers/Sprites"); it != Styles()->end() && it->is_array())
        for (const json& sprite : *it)
            if (sprite.is_object() && sprite.contains("name") && sprite["name"].is_string() &&
                !ui::SpriteAtlas::Shared().Find(sprite["name"].get<std::string>()))
                ui::SpriteGenerator::Generate(sprite, ui::SpriteAtlas::Shared());
    Scene::RegisterTemplate("Popup/PayAdNo", BuildPayAdNoPopup);
    Scene::RegisterTemplate("Popup/AdOrClosePanel", BuildAdOrClosePopup);
}
