/*
 * Builds the two battle end panels and their reward icon entirely in code and registers them as
 * scene templates, with the layout taken from screens.json. Register reads the styles once and
 * shares them with the three template functions, which keep them alive for as long as they are
 * registered. Both panels come out of BuildPanel, where the component type and a flag make the
 * difference. A panel refers to the reward icon by template name only, so the icon has to be
 * registered by the time a panel asks the scene for one.
 */
#include "UI/EndPanelTemplates.h"

#include "Battle/CollectibleUI.h"
#include "ScriptableObject/Icons.h"
#include "UI/GameOverPanel.h"
#include "UI/UIBuilder.h"
#include "UI/VictoryPanel.h"
#include "engine/core/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/HorizontalLayoutGroup.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Transform;
namespace ui = engine::ui;

namespace {

Transform* T(engine::Component* c) { return &c->gameObject().transform(); }
Transform* T(GameObject* g) { return &g->transform(); }

// The result is never null and holds a JSON object whatever happens, so callers may dereference it
// unchecked. An empty dataDir gives the empty object silently; a file that can't be read or isn't
// an object gives it with an error in the log.
std::shared_ptr<nlohmann::json> ReadStyles(const std::filesystem::path& dataDir) {
    auto styles = std::make_shared<nlohmann::json>(nlohmann::json::object());
    if (dataDir.empty()) return styles;
    std::string error;
    std::optional<nlohmann::json> doc = engine::JsonReader::ReadFile(dataDir / "screens.json", error);
    // A document such as a top-level array parses but is not an object, so the message is built
    // from the path; when there is no document at all, the reader's own error text is logged.
    if (doc && doc->is_object())
        *styles = std::move(*doc);
    else
        engine::Log::Error("EndPanelTemplates: {0} The built-in layout is used.",
                           doc ? (dataDir / "screens.json").string() + " is not a JSON object." : error);
    return styles;
}

// Panel must offer the public fields assigned at the end. The victory flag picks only names, title
// style and wording, so it has to be passed to match Panel.
template <class Panel>
GameObject* BuildPanel(Scene& scene, Transform* parent, const nlohmann::json& styles, engine::Handle<Icons> icons,
                       bool victory) {
    UIBuilder b(scene, styles);
    const std::string name = victory ? "Victory" : "GameOver";
    ui::Image* backdrop = b.Image(parent, name + "Popup", "EndPanel/Backdrop", Color(0.0f, 0.0f, 0.0f, 0.6f));
    // The backdrop covers its whole parent and is also the popup's root, so the panel component
    // added below sits on it.
    UIBuilder::RectOf(&backdrop->gameObject())->Stretch();
    GameObject* root = &backdrop->gameObject();
    ui::Image* panel = b.Image(T(root), "Panel", "EndPanel/Panel", Color(0.16f, 0.19f, 0.26f, 1.0f));
    Transform* p = T(panel);

    ui::Text* title = b.Label(p, "Title", victory ? "EndPanel/VictoryTitle" : "EndPanel/DefeatTitle",
                              victory ? "VICTORY" : "DEFEAT", 56.0f);
    title->bold = true;

    GameObject* rewards = b.Node(p, "Rewards", "EndPanel/Rewards");
    ui::Text* area = b.Label(T(rewards), "AreaName", "EndPanel/AreaName", "", 30.0f);
    area->bold = true;
    GameObject* row = b.Node(T(rewards), "RewardIcons", "EndPanel/RewardIcons");
    auto* layout = row->AddComponent<ui::HorizontalLayoutGroup>();
    // A style without a "spacing" entry falls back to 24.
    layout->spacing = float(b.Style("EndPanel/RewardIcons").value("spacing", 24.0));
    layout->childAlignment = ui::TextAnchor::MiddleCenter;

    GameObject* buttons = b.Node(p, "Buttons", "EndPanel/Buttons");
    GameObject* claimGroup = b.Node(T(buttons), "ClaimGroup", "EndPanel/ClaimGroup");
    ui::Button* claim = b.Button(T(claimGroup), "ClaimButton", "EndPanel/ClaimButton", Color(0.3f, 0.69f, 0.31f, 1.0f));
    ui::Button* ad = b.Button(T(claimGroup), "AdButton", "EndPanel/AdButton", Color(0.91f, 0.55f, 0.1f, 1.0f));
    // With raycasts off, the mark doesn't take the tap meant for the ad button under it.
    b.Image(T(ad), "AdMark", "EndPanel/AdMark", Color(1.0f))->raycastTarget = false;
    // The text's node uses the mark's own style key, so one entry in the styles places both the
    // image and the text.
    b.Label(T(b.Node(T(ad), "AdMarkText", "EndPanel/AdMark")), "Text", "EndPanel/AdMarkText", "AD", 16.0f)->bold = true;
    GameObject* noReward = b.Node(T(buttons), "NoRewardGroup", "EndPanel/NoRewardGroup");
    ui::Button* cont = b.Button(T(noReward), "ContinueButton", "EndPanel/ContinueButton", Color(0.3f, 0.55f, 0.85f, 1.0f));

    // The component is added last, once the widgets it refers to exist. ClaimGroup and
    // NoRewardGroup are both still active here; the component gets both and neither is hidden by
    // this function.
    auto* component = root->AddComponent<Panel>();
    component->endButton = claim;
    component->adButton = ad;
    component->continueButton = cont;
    component->areaNameTMP = area;
    component->_icons = icons;
    component->_collectibleRewardPrefab = EndPanelTemplates::RewardIcon;
    component->_rootGroup = row;
    component->_canClaimGameobject = claimGroup;
    component->_noRewardGameobject = noReward;
    // The three objects are handed over in layout order: title, rewards, buttons.
    component->_firstObject = &title->gameObject();
    component->_secondObject = rewards;
    component->_thirdObject = buttons;
    return root;
}

GameObject* BuildRewardIcon(Scene& scene, Transform* parent, const nlohmann::json& styles) {
    UIBuilder b(scene, styles);
    GameObject* root = b.Node(parent, "CollectibleReward", "EndPanel/RewardIcon");
    ui::Image* icon = b.Image(T(root), "Icon", "EndPanel/RewardIconImage", Color(1.0f));
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    ui::Text* value = b.Label(T(root), "Value", "EndPanel/RewardValue", "0", 28.0f);
    value->bold = true;
    auto* ui = root->AddComponent<CollectibleUI>();
    ui->_icon = icon;
    ui->_valueTMP = value;
    return root;
}

}  // namespace

void EndPanelTemplates::Register(const std::filesystem::path& dataDir, Icons* icons) {
    std::shared_ptr<nlohmann::json> styles = ReadStyles(dataDir);
    engine::Handle<Icons> iconsHandle(icons);
    Scene::RegisterTemplate(Victory, [styles, iconsHandle](Scene& s, Transform* parent) {
        return BuildPanel<VictoryPanel>(s, parent, *styles, iconsHandle, true);
    });
    Scene::RegisterTemplate(GameOver, [styles, iconsHandle](Scene& s, Transform* parent) {
        return BuildPanel<GameOverPanel>(s, parent, *styles, iconsHandle, false);
    });
    Scene::RegisterTemplate(RewardIcon,
                            [styles](Scene& s, Transform* parent) { return BuildRewardIcon(s, parent, *styles); });
}
