/*
 * Builds the drop-chance popup, the tutorial popups and the pointing hand from JSON styles, and
 * attaches the upgrade model to the lobby's CHANCE button. RegisterDropChanceTemplates stores the
 * builders under template names, each sharing ownership of the styles; the trees are created when
 * a template is instantiated. BuildDropChanceButton instantiates the hand template, so
 * registration has to come first. It then links model and chest in both directions.
 */
#include "UI/DropChanceScreens.h"

#include "Lobby/Chest/Chest.h"
#include "Lobby/Chest/ChestDropChance.h"
#include "Lobby/Chest/ChestOpener.h"
#include "LobbyController.h"
#include "Training/ChestTraining.h"
#include "Training/DropChanceFreeUpgradeTraining.h"
#include "Training/DropChanceTraining.h"
#include "Training/HandAnimated.h"
#include "UI/DropChancePanel.h"
#include "UI/Screens.h"
#include "UI/UIBuilder.h"
#include "engine/core/Log.h"

using engine::GameObject;
using engine::Scene;
using engine::Transform;
using nlohmann::json;
namespace ui = engine::ui;

namespace {
// Shorthand for parent arguments; null is not accepted, as both overloads dereference at once.
Transform* T(GameObject* o) { return &o->transform(); }
Transform* T(engine::Component* c) { return &c->gameObject().transform(); }

GameObject* Backdrop(UIBuilder& b, Transform* parent, const std::string& name, const std::string& style,
                     const engine::Color& color) {
    // Stretched over the whole parent. The object is returned so that callers can hang the content
    // and the popup component on it.
    ui::Image* backdrop = b.Image(parent, name, style, color);
    UIBuilder::RectOf(&backdrop->gameObject())->Stretch();
    return &backdrop->gameObject();
}

// Indexed by rarity, in the same order as the chances array. Each entry is also part of two style
// keys: "Rare" reads "DropChance/Rare" for the row and "DropChance/RareTag" for its tag.
const char* const kRarityRows[RarityCount] = {"Common", "Uncommon", "Rare", "Epic", "Legendary"};

GameObject* BuildDropChancePopup(Scene& scene, Transform* parent, const json& styles) {
    UIBuilder b(scene, styles);
    GameObject* root = Backdrop(b, parent, "DropChancePopup", "DropChance/Backdrop", engine::Color(0.0f, 0.0f, 0.0f, 0.63f));
    ui::Image* panel = b.Image(T(root), "Panel", "DropChance/Panel", engine::Color(0.16f, 0.19f, 0.26f, 1.0f));
    Transform* p = T(panel);
    b.Label(p, "Title", "DropChance/Title", "DROP CHANCE", 40.0f)->bold = true;
    // Collects the widgets while the tree is built; the panel receives them in one call at the
    // end.
    DropChancePanel::Widgets w;
    w.closeButton = b.Button(p, "CloseButton", "DropChance/CloseButton", engine::Color(0.75f, 0.22f, 0.17f, 1.0f));
    for (int r = 0; r < RarityCount; ++r) {
        const std::string row = std::string("DropChance/") + kRarityRows[r];
        GameObject* line = b.Node(p, kRarityRows[r], row);
        ui::Text* tag = b.Label(T(line), "Tag", row + "Tag", "", 28.0f);
        tag->bold = true;
        tag->alignment = ui::TextAnchor::MiddleLeft;
        ui::Text* value = b.Label(T(line), "Value", "DropChance/Value", "0%", 28.0f);
        value->bold = true;
        value->alignment = ui::TextAnchor::MiddleRight;
        // The slot index is the rarity, which is how the panel later matches texts to rows. The
        // "0%" is a placeholder until the first refresh.
        w.chances[size_t(r)] = value;
    }
    w.upgradeLevel = b.Label(p, "UpgradeLevel", "DropChance/UpgradeLevel", "UPGRADE LV. 0", 30.0f);
    w.upgradeLevel->bold = true;

    // The popup has two alternative halves. This one holds the price and UPGRADE; the one named
    // RootUpgradeInProcess holds the timer and the pay and ad buttons. Widgets needed in both
    // states, such as the level and the chances, belong directly on the panel.
    GameObject* idle = b.Node(p, "RootUpgrade", "DropChance/RootUpgrade");
    GameObject* price = b.Node(T(idle), "Price", "DropChance/Price");
    b.Image(T(price), "Icon", "DropChance/PriceIcon")->raycastTarget = false;
    w.price = b.Label(T(price), "Value", "DropChance/PriceValue", "0", 32.0f);
    w.price->bold = true;
    w.price->alignment = ui::TextAnchor::MiddleLeft;
    w.upgradeButton = b.Button(T(idle), "UpgradeButton", "DropChance/UpgradeButton", engine::Color(0.3f, 0.69f, 0.31f, 1.0f));

    GameObject* running = b.Node(p, "RootUpgradeInProcess", "DropChance/RootUpgradeInProcess");
    w.timer = b.Label(T(running), "Timer", "DropChance/Timer", "00h 00m", 36.0f);
    w.timer->bold = true;
    w.payButton = b.Button(T(running), "PayButton", "DropChance/PayButton", engine::Color(0.16f, 0.5f, 0.73f, 1.0f));
    // The icon lies on the button, so it must not take raycasts, or a press on it would hit the
    // icon instead of the button.
    b.Image(T(w.payButton), "Icon", "DropChance/PayIcon")->raycastTarget = false;
    w.priceInstantUpgrade = b.Label(T(w.payButton), "Value", "DropChance/PayValue", "0", 30.0f);
    w.priceInstantUpgrade->bold = true;
    w.priceInstantUpgrade->alignment = ui::TextAnchor::MiddleLeft;
    w.adButton = b.Button(T(running), "AdButton", "DropChance/AdButton", engine::Color(0.55f, 0.3f, 0.75f, 1.0f));
    w.adSkipTime = b.Label(T(w.adButton), "Label", "DropChance/AdLabel", "INSTANT UPGRADE", 20.0f);
    w.adSkipTime->bold = true;
    UIBuilder::RectOf(&w.adSkipTime->gameObject())->Stretch(8.0f, 0.0f, 8.0f, 0.0f);
    w.rootUpgrade = idle;
    w.rootUpgradeInProcess = running;
    // A freshly built popup shows the offer half. DropChancePanel::Init turns both on, and its
    // first refresh chooses by the model's state.
    running->SetActive(false);

    // Comes after every field of w is set, because SetWidgets copies the pointers at that moment
    // and later changes to w would not reach the panel.
    root->AddComponent<DropChancePanel>()->SetWidgets(w);
    return root;
}

// A tutorial popup: a dark backdrop that takes every touch (it does not close on a tap) and a
// caption on a band at the top.
template <class Popup>
GameObject* BuildTrainingPopup(Scene& scene, Transform* parent, const json& styles, const char* name, const char* caption) {
    // The tutorial popups differ in component type, object name and caption; layout and styles are
    // shared, so a change here affects all three.
    UIBuilder b(scene, styles);
    GameObject* root = Backdrop(b, parent, name, "Training/Backdrop", engine::Color(0.0f, 0.0f, 0.0f, 0.69f));
    // A solid band under the caption: the lobby's top buttons would show through the text.
    b.Image(T(root), "CaptionBar", "Training/CaptionBar", engine::Color(0.05f, 0.06f, 0.09f, 0.95f))->raycastTarget = false;
    ui::Text* text = b.Label(T(root), "Caption", "Training/Caption", caption, 26.0f);
    text->bold = true;
    // Captions vary in length, so the text wraps inside its box instead of running on in one line.
    text->overflow = ui::TextOverflow::Wrap;
    root->AddComponent<Popup>();
    return root;
}

GameObject* BuildHand(Scene& scene, Transform* parent, const json& styles) {
    UIBuilder b(scene, styles);
    // Two levels: the root is placed by its style under the parent, while the child picture is
    // what HandAnimated receives to work on. The root's own placement thus stays separate from the
    // animation.
    GameObject* root = b.Node(parent, "Hand", "Hand/Root");
    ui::Image* picture = b.Image(T(root), "MoveTransform", "Hand/Picture");
    picture->raycastTarget = false;
    picture->preserveAspect = true;
    root->AddComponent<HandAnimated>()->SetParts(UIBuilder::RectOf(&picture->gameObject()), picture);
    return root;
}
}  // namespace

void RegisterDropChanceTemplates(std::shared_ptr<const json> styles) {
    // The lambdas below dereference the pointer without a check, so null becomes an empty object
    // and the builders run without any style entries.
    if (!styles) styles = std::make_shared<json>(json::object());
    // The lambda captures the shared pointer by value, which keeps the styles alive for as long as
    // the template is registered, even after the caller drops its copy.
    Scene::RegisterTemplate("Popup/DropChance",
                            [styles](Scene& s, Transform* parent) { return BuildDropChancePopup(s, parent, *styles); });
    Scene::RegisterTemplate("Popup/ChestTraining", [styles](Scene& s, Transform* parent) {
        return BuildTrainingPopup<ChestTraining>(s, parent, *styles, "ChestTrainingPopup",
                                                 "OPEN THE CHEST AND EQUIP YOUR GEAR");
    });
    Scene::RegisterTemplate("Popup/DropChanceTraining", [styles](Scene& s, Transform* parent) {
        return BuildTrainingPopup<DropChanceTraining>(s, parent, *styles, "DropChanceTrainingPopup",
                                                      "UPGRADES FIND BETTER GEAR: TAP CHANCE");
    });
    Scene::RegisterTemplate("Popup/DropChanceFreeUpgradeTraining", [styles](Scene& s, Transform* parent) {
        return BuildTrainingPopup<DropChanceFreeUpgradeTraining>(s, parent, *styles, "FreeUpgradeTrainingPopup",
                                                                 "UPGRADE THE DROP CHANCE");
    });
    // The name comes from the constant that BuildDropChanceButton also uses, so the two cannot
    // drift apart.
    Scene::RegisterTemplate(HandAnimated::TemplateName, [styles](Scene& s, Transform* parent) { return BuildHand(s, parent, *styles); });
}

ChestDropChance* BuildDropChanceButton(Scene& scene, const LobbyCanvas& lobby, LobbyController* lobbyController) {
    // Without the button there is nothing to attach the model to, and the result is null. Without
    // a chest, by contrast, the model is still returned, just not linked.
    ui::Button* button = lobby.dropChanceButton;
    if (!button) {
        engine::Log::Error("BuildDropChanceButton: the lobby has no CHANCE button; the drop-chance upgrade is off.");
        return nullptr;
    }
    // Parented to the button, so the hand follows it. A failed instantiation is tolerated: the
    // model then gets null for the hand.
    GameObject* hand = scene.Instantiate(HandAnimated::TemplateName, T(button));
    auto* model = button->gameObject().AddComponent<ChestDropChance>();
    model->SetWidgets(button, lobby.dropChanceBadge, hand ? hand->GetComponent<HandAnimated>() : nullptr);
    if (hand) hand->SetActive(false);  // shown only by the hint
    // Each link of the chain may be missing; any gap ends in a null chest and the error below.
    ChestOpener* opener = lobbyController ? lobbyController->_chestOpener.Get() : nullptr;
    Chest* chest = opener ? opener->GetChest() : nullptr;
    if (!chest) {
        engine::Log::Error("BuildDropChanceButton: the lobby has no chest; the drop-chance upgrade stays at level 0.");
        return model;
    }
    chest->_chestDropChance = model;
    // The level source outlives this call and perhaps the chest, so it captures a handle. It reads
    // the level anew on each call, and answers 1 once the chest is gone.
    engine::Handle<Chest> chestHandle(chest);
    model->chestLevelSource = [chestHandle] { return chestHandle ? chestHandle->Level() : 1; };
    return model;
}
