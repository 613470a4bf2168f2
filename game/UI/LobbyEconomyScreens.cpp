#include "UI/LobbyEconomyScreens.h"

#include <fstream>
#include <memory>

#include "GameManager.h"
#include "Lobby/OfflineKeyGenerator.h"
#include "UI/OfflineKeysPanel.h"
#include "Quests/DailyQuestPanel.h"
#include "Quests/QuestData.h"
#include "Quests/QuestManager.h"
#include "Quests/QuestUI.h"
#include "UI/UIBuilder.h"
#include "engine/core/Log.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/VerticalLayoutGroup.h"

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

GameObject* Backdrop(UIBuilder& b, Transform* parent, const std::string& name) {
    ui::Image* backdrop = b.Image(parent, name, "Economy/Backdrop", engine::Color(0.0f, 0.0f, 0.0f, 0.6f));
    UIBuilder::RectOf(&backdrop->gameObject())->Stretch();
    return &backdrop->gameObject();
}

// A vertical list of rows inside a masked viewport; the content grows with its rows.
ui::ScrollView* ScrollList(UIBuilder& b, Transform* parent, const std::string& name, const std::string& style,
                           float spacing, Transform** content) {
    ui::Image* view = b.Image(parent, name, style, engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    view->gameObject().AddComponent<ui::RectMask2D>();
    GameObject* c = b.Node(T(view), "Content");
    ui::RectTransform* rect = UIBuilder::RectOf(c);
    rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    auto* layout = c->AddComponent<ui::VerticalLayoutGroup>();
    layout->spacing = spacing;
    layout->childAlignment = ui::TextAnchor::UpperCenter;
    c->AddComponent<ui::ContentSizeFitter>()->verticalFit = ui::FitMode::PreferredSize;
    auto* scroll = view->gameObject().AddComponent<ui::ScrollView>();
    scroll->SetContent(rect);
    scroll->movementType = ui::MovementType::Clamped;
    *content = T(c);
    return scroll;
}

GameObject* BuildDailyQuestRow(Scene& scene, Transform* parent) {
    auto styles = Styles();
    UIBuilder b(scene, *styles);
    ui::Image* row = b.Image(parent, "QuestRow", "DailyQuest/Row", engine::Color(0.2f, 0.24f, 0.32f, 1.0f));
    Transform* r = T(row);
    ui::Text* name = b.Label(r, "Name", "DailyQuest/RowName", "Quest", 22.0f);
    name->alignment = ui::TextAnchor::MiddleLeft;
    name->bold = true;
    ui::Slider* slider = b.Slider(r, "Progress", "DailyQuest/RowSlider");
    slider->SetInteractable(false);
    if (ui::RectTransform* handle = slider->HandleRect()) handle->gameObject().SetActive(false);
    ui::Text* count = b.Label(r, "Count", "DailyQuest/RowCount", "0/0", 20.0f);
    count->alignment = ui::TextAnchor::MiddleLeft;
    GameObject* reward = b.Node(r, "Reward", "DailyQuest/RowReward");
    b.Image(T(reward), "Icon", "DailyQuest/RowRewardIcon")->raycastTarget = false;
    ui::Text* amount = b.Label(T(reward), "Amount", "DailyQuest/RowRewardAmount", "0", 22.0f);
    amount->alignment = ui::TextAnchor::MiddleLeft;
    amount->bold = true;
    ui::Button* claim = b.Button(r, "ClaimButton", "DailyQuest/RowClaim", engine::Color(0.3f, 0.69f, 0.31f, 1.0f));
    ui::Image* frame = b.Image(r, "HideFrame", "DailyQuest/RowHideFrame", engine::Color(0.0f, 0.0f, 0.0f, 0.63f));
    UIBuilder::RectOf(&frame->gameObject())->Stretch();
    b.Label(T(frame), "Label", "DailyQuest/RowClaimed", "CLAIMED", 28.0f)->bold = true;
    frame->gameObject().SetActive(false);

    auto* questUI = row->gameObject().AddComponent<QuestUI>();
    QuestUI::Widgets w;
    w.questName = name;
    w.progressAmount = count;
    w.reward = amount;
    w.slider = slider;
    w.hideFrame = &frame->gameObject();
    w.claimButton = claim;
    questUI->SetWidgets(w);
    return &row->gameObject();
}

GameObject* BuildDailyQuestPopup(Scene& scene, Transform* parent) {
    auto styles = Styles();
    UIBuilder b(scene, *styles);
    GameObject* root = Backdrop(b, parent, "DailyQuestPopup");
    ui::Image* panel = b.Image(T(root), "Panel", "DailyQuest/Panel", engine::Color(0.16f, 0.19f, 0.26f, 1.0f));
    Transform* p = T(panel);
    b.Label(p, "Title", "DailyQuest/Title", "DAILY QUESTS", 38.0f)->bold = true;
    b.Label(p, "ResetsIn", "DailyQuest/ResetsIn", "RESETS IN", 20.0f);
    ui::Text* timer = b.Label(p, "Timer", "DailyQuest/Timer", "00h 00m", 24.0f);
    timer->bold = true;
    ui::Text* completed = b.Label(p, "Completed", "DailyQuest/Completed", "COMPLETED: 0/6", 22.0f);
    Transform* content = nullptr;
    ScrollList(b, p, "List", "DailyQuest/List", 8.0f, &content);
    ui::Button* close = b.Button(p, "CloseButton", "DailyQuest/CloseButton", engine::Color(0.75f, 0.22f, 0.17f, 1.0f));

    auto* dailyPanel = root->AddComponent<DailyQuestPanel>();
    DailyQuestPanel::Widgets w;
    w.contentParent = content;
    w.questProgressPrefab = "Popup/DailyQuestRow";
    w.dailyTimer = timer;
    w.availableQuestsTMP = completed;
    w.closeButton = close;
    dailyPanel->SetWidgets(w);
    return root;
}
GameObject* BuildOfflineKeysPopup(Scene& scene, Transform* parent) {
    auto styles = Styles();
    UIBuilder b(scene, *styles);
    GameObject* root = Backdrop(b, parent, "OfflineKeysPopup");
    ui::Image* panel = b.Image(T(root), "Panel", "OfflineKeys/Panel", engine::Color(0.16f, 0.19f, 0.26f, 1.0f));
    Transform* p = T(panel);
    b.Label(p, "Title", "OfflineKeys/Title", "FREE KEYS", 38.0f)->bold = true;
    b.Label(p, "ClaimedLabel", "OfflineKeys/ClaimedLabel", "Claimed today:", 22.0f)->alignment = ui::TextAnchor::MiddleRight;
    ui::Text* claimed = b.Label(p, "Claimed", "OfflineKeys/Claimed", "0 / 60", 22.0f);
    claimed->alignment = ui::TextAnchor::MiddleLeft;
    claimed->bold = true;

    GameObject* can = b.Node(p, "CanClaim", "OfflineKeys/Group");
    UIBuilder::RectOf(can)->Stretch();
    b.Image(T(can), "KeyIcon", "OfflineKeys/KeyIcon")->raycastTarget = false;
    ui::Text* count = b.Label(T(can), "Count", "OfflineKeys/Count", "0", 64.0f);
    count->bold = true;
    count->alignment = ui::TextAnchor::MiddleLeft;
    ui::Button* claim = b.Button(T(can), "ClaimButton", "OfflineKeys/ClaimButton", engine::Color(0.3f, 0.69f, 0.31f, 1.0f));
    ui::Button* ad = b.Button(T(can), "AdButton", "OfflineKeys/AdButton", engine::Color(0.48f, 0.25f, 0.71f, 1.0f));
    ui::Image* tag = b.Image(T(ad), "AdTag", "OfflineKeys/AdTag", engine::Color(0.98f, 0.75f, 0.18f, 1.0f));
    tag->raycastTarget = false;
    ui::Text* tagText = b.Label(T(tag), "Label", "OfflineKeys/AdTagLabel", "AD", 16.0f);
    tagText->bold = true;
    UIBuilder::RectOf(&tagText->gameObject())->Stretch();

    GameObject* cannot = b.Node(p, "CannotClaim", "OfflineKeys/Group");
    UIBuilder::RectOf(cannot)->Stretch();
    ui::Text* note = b.Label(T(cannot), "Note", "OfflineKeys/Note", "A new key every 20 minutes", 26.0f);
    note->overflow = ui::TextOverflow::Wrap;
    ui::Button* close = b.Button(p, "CloseButton", "OfflineKeys/CloseButton", engine::Color(0.75f, 0.22f, 0.17f, 1.0f));

    auto* keysPanel = root->AddComponent<OfflineKeysPanel>();
    OfflineKeysPanel::Widgets w;
    w.availableKeysTMP = count;
    w.claimedKeysTMP = claimed;
    w.canClaimGroup = can;
    w.cannotClaimGroup = cannot;
    w.claimButton = claim;
    w.advertisingButton = ad;
    w.closeButton = close;
    keysPanel->SetWidgets(w);
    return root;
}
}  // namespace

void RegisterLobbyEconomyTemplates(const std::filesystem::path& dataDir) {
    auto styles = std::make_shared<json>(json::object());
    if (!dataDir.empty()) {
        std::ifstream in(dataDir / "screens.json");
        json data = in ? json::parse(in, nullptr, false) : json();
        if (data.is_object()) *styles = std::move(data);
        else engine::Log::Error("LobbyEconomyScreens: cannot read {0}; the popups use their built-in layout.", (dataDir / "screens.json").string());
    }
    Styles() = styles;
    Scene::RegisterTemplate("Popup/DailyQuest", BuildDailyQuestPopup);
    Scene::RegisterTemplate("Popup/DailyQuestRow", BuildDailyQuestRow);
    Scene::RegisterTemplate("Popup/OfflineKeyGenerator", BuildOfflineKeysPopup);
}

void BuildLobbyEconomy(Scene& scene, const std::filesystem::path& dataDir, const GameCanvases& canvases, GameManager& gm) {
    RegisterLobbyEconomyTemplates(dataDir);
    auto styles = Styles();
    UIBuilder b(scene, *styles);
    if (QuestManager* quests = gm._questManager) {
        quests->SetQuestDatas(QuestData::LoadFile(dataDir / "quests.json"));
        quests->questButton = canvases.lobby.dailyQuestButton;
        quests->_redNotify = canvases.lobby.dailyQuestBadge;
    }
    if (OfflineKeyGenerator* keys = gm._keyGenerator) {
        keys->freeKeysButton = canvases.lobby.offlineKeysButton;
        keys->_redNotify = canvases.lobby.offlineKeysBadge;
        if (ui::Button* button = canvases.lobby.offlineKeysButton) {
            ui::Text* timer = b.Label(T(button), "Timer", "Lobby/FreeKeysTimer", "", 16.0f);
            timer->bold = true;
            keys->_freeKeysTimerTMP = timer;
        }
    }
}
