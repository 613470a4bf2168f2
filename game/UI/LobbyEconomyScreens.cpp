/*
 * Builds the daily quest, free key and shop interface of the lobby and connects it to the managers
 * in GameManager. BuildLobbyEconomy is the entry point: it loads the styles and registers the
 * popup templates, then gives each manager that exists its data and widgets. The popups are built
 * later, when the scene instantiates their templates, while the shop entries are built at once
 * from shop.json. All builders read the styles through Styles(), so these must be loaded before
 * anything is built.
 */
#include "UI/LobbyEconomyScreens.h"

#include <fstream>
#include <memory>

#include "GameManager.h"
#include "Lobby/OfflineKeyGenerator.h"
#include "Lobby/Shop.h"
#include "Lobby/ShopData.h"
#include "Lobby/ShopElementsVisible.h"
#include "Lobby/ShopFreeSection.h"
#include "Rewards/ShopMoneyForDiamonds.h"
#include "UI/RedNotify.h"
#include "UI/OfflineKeysPanel.h"
#include "Quests/DailyQuestPanel.h"
#include "Quests/QuestData.h"
#include "Quests/QuestManager.h"
#include "Quests/QuestUI.h"
#include "UI/UIBuilder.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/VerticalLayoutGroup.h"

using engine::GameObject;
using engine::Scene;
using engine::Transform;
using nlohmann::json;
namespace ui = engine::ui;

namespace {
// Shared by all builders here, because the template functions are plain functions and capture
// nothing. It starts as an empty object, so it can be dereferenced even before any file is loaded.
// Builders copy the pointer, which keeps their styles alive if the shared one is replaced.
std::shared_ptr<const json>& Styles() {
    static std::shared_ptr<const json> styles = std::make_shared<json>(json::object());
    return styles;
}

Transform* T(GameObject* o) { return &o->transform(); }
Transform* T(engine::Component* c) { return &c->gameObject().transform(); }

// Returns the popup's root: a dimming image stretched over the whole parent, under which the panel
// is placed.
GameObject* Backdrop(UIBuilder& b, Transform* parent, const std::string& name) {
    ui::Image* backdrop = b.Image(parent, name, "Economy/Backdrop", engine::Color(0.0f, 0.0f, 0.0f, 0.6f));
    UIBuilder::RectOf(&backdrop->gameObject())->Stretch();
    return &backdrop->gameObject();
}

// A vertical list of rows inside a masked viewport; the content grows with its rows.
ui::ScrollView* ScrollList(UIBuilder& b, Transform* parent, const std::string& name, const std::string& style,
                           float spacing, Transform** content) {
    // The fallback colour is fully transparent; the image serves as the viewport, and the mask on
    // it clips the rows.
    ui::Image* view = b.Image(parent, name, style, engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    view->gameObject().AddComponent<ui::RectMask2D>();
    GameObject* c = b.Node(T(view), "Content");
    ui::RectTransform* rect = UIBuilder::RectOf(c);
    // The content spans the viewport's width and hangs from its top edge. With the pivot also at
    // the top, it grows downwards as rows are added and the first row stays in place.
    rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    auto* layout = c->AddComponent<ui::VerticalLayoutGroup>();
    layout->spacing = spacing;
    layout->childAlignment = ui::TextAnchor::UpperCenter;
    // The fitter takes the height from the layout group: without padding, three rows of 100 with a
    // spacing of 8 make 316.
    c->AddComponent<ui::ContentSizeFitter>()->verticalFit = ui::FitMode::PreferredSize;
    auto* scroll = view->gameObject().AddComponent<ui::ScrollView>();
    scroll->SetContent(rect);
    // Clamped scrolling stops at the ends of the list.
    scroll->movementType = ui::MovementType::Clamped;
    *content = T(c);
    return scroll;
}

// Template of one quest row. The texts are placeholders; QuestUI receives the widgets that change
// from quest to quest.
GameObject* BuildDailyQuestRow(Scene& scene, Transform* parent) {
    auto styles = Styles();
    UIBuilder b(scene, *styles);
    ui::Image* row = b.Image(parent, "QuestRow", "DailyQuest/Row", engine::Color(0.2f, 0.24f, 0.32f, 1.0f));
    Transform* r = T(row);
    ui::Text* name = b.Label(r, "Name", "DailyQuest/RowName", "Quest", 22.0f);
    name->alignment = ui::TextAnchor::MiddleLeft;
    name->bold = true;
    ui::Slider* slider = b.Slider(r, "Progress", "DailyQuest/RowSlider");
    // The slider only displays progress, so it takes no input and its handle, if it has one, is
    // hidden.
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
    // The claimed overlay is created after the row's other children and stretched over the row, so
    // that it covers them. It starts hidden, and QuestUI gets it as hideFrame.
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

// Template of the quest popup. It contains no rows itself: DailyQuestPanel gets the list's content
// as parent and the name of the row template to fill it with.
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
    // This must stay the same as the name under which BuildDailyQuestRow is registered below.
    w.questProgressPrefab = "Popup/DailyQuestRow";
    w.dailyTimer = timer;
    w.availableQuestsTMP = completed;
    w.closeButton = close;
    dailyPanel->SetWidgets(w);
    return root;
}
// Template of the free keys popup. Title, claimed count and close button belong to the panel
// itself, while the rest is split into a group for when keys can be claimed and one for when they
// can't.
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
    // Both groups stretch over the same panel and are meant as alternatives. Neither is hidden
    // here; OfflineKeysPanel receives both.
    UIBuilder::RectOf(can)->Stretch();
    b.Image(T(can), "KeyIcon", "OfflineKeys/KeyIcon")->raycastTarget = false;
    ui::Text* count = b.Label(T(can), "Count", "OfflineKeys/Count", "0", 64.0f);
    count->bold = true;
    count->alignment = ui::TextAnchor::MiddleLeft;
    ui::Button* claim = b.Button(T(can), "ClaimButton", "OfflineKeys/ClaimButton", engine::Color(0.3f, 0.69f, 0.31f, 1.0f));
    ui::Button* ad = b.Button(T(can), "AdButton", "OfflineKeys/AdButton", engine::Color(0.48f, 0.25f, 0.71f, 1.0f));
    ui::Image* tag = b.Image(T(ad), "AdTag", "OfflineKeys/AdTag", engine::Color(0.98f, 0.75f, 0.18f, 1.0f));
    // The tag lies on the ad button and must not take its taps.
    tag->raycastTarget = false;
    ui::Text* tagText = b.Label(T(tag), "Label", "OfflineKeys/AdTagLabel", "AD", 16.0f);
    tagText->bold = true;
    UIBuilder::RectOf(&tagText->gameObject())->Stretch();

    GameObject* cannot = b.Node(p, "CannotClaim", "OfflineKeys/Group");
    UIBuilder::RectOf(cannot)->Stretch();
    ui::Text* note = b.Label(T(cannot), "Note", "OfflineKeys/Note", "A new key every 20 minutes", 26.0f);
    note->overflow = ui::TextOverflow::Wrap;
    // The close button sits outside both groups, so it stays available whichever of them is shown.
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
// The switch has no default, so a compiler with switch warnings can report a currency added later.
// A value outside the enumeration falls through to the coin.
const char* CurrencyIcon(CurrencyType type) {
    switch (type) {
        case CurrencyType::Money: return "icon_coin";
        case CurrencyType::Diamonds: return "icon_diamond";
        case CurrencyType::Keys: return "icon_key";
    }
    return "icon_coin";
}

// Diamonds take the default branch and stay untinted, as does any currency without a colour of its
// own.
engine::Color CurrencyTint(CurrencyType type) {
    switch (type) {
        case CurrencyType::Money: return engine::Color(0.95f, 0.76f, 0.18f, 1.0f);
        case CurrencyType::Keys: return engine::Color(1.0f, 0.84f, 0.31f, 1.0f);
        default: return engine::Colors::White;
    }
}

// RedNotify is placed on the button and not on the badge, so it stays on an active object while
// the badge is hidden. The badge starts hidden.
RedNotify* SmallBadge(UIBuilder& b, ui::Button* button) {
    ui::Image* badge = b.Image(T(button), "Badge", "Lobby/Badge", engine::Color(0.9f, 0.2f, 0.2f, 1.0f));
    badge->raycastTarget = false;
    ui::Text* count = b.Label(T(badge), "Count", {}, "1", 18.0f);
    count->bold = true;
    UIBuilder::RectOf(&count->gameObject())->Stretch();
    auto* notify = button->gameObject().AddComponent<RedNotify>();
    notify->SetBadge(&badge->gameObject(), count);
    badge->gameObject().SetActive(false);
    return notify;
}

// The sprite is looked up once, when the image is built, and raycasts are off so that an icon on a
// button leaves the taps to the button.
ui::Image* CurrencyImage(UIBuilder& b, Transform* parent, const std::string& name, const std::string& style, CurrencyType type) {
    ui::Image* icon = b.Image(parent, name, style, CurrencyTint(type));
    icon->sprite = ui::SpriteAtlas::Shared().Find(CurrencyIcon(type));
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    return icon;
}

// One culled shop entry: its rectangle, its own canvas and the culling component.
GameObject* ShopEntry(UIBuilder& b, Transform* list, const std::string& name, const ShopData::Entry& e, Shop& shop) {
    GameObject* entry = b.Node(list, name);
    ui::RectTransform* rect = UIBuilder::RectOf(entry);
    rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    // Both anchors lie on the same point, so the size from the data is the entry's actual size and
    // doesn't depend on the list's width.
    rect->SetSizeDelta(e.size);
    auto* canvas = entry->AddComponent<ui::Canvas>();
    auto* visible = entry->AddComponent<ShopElementsVisible>();
    visible->SetParts(rect, canvas);
    // The shop collects the culling components in the order of the data, headers included.
    shop._shopElementsVisibleList.emplace_back(visible);
    return entry;
}

// Fills the shop's scroll list from the data, one entry per record and in the same order. Without
// a content transform nothing is built and the shop is left untouched. The shop's lists are
// appended to and not cleared, so a second call on the same shop would leave both sets in them.
void BuildShopEntries(UIBuilder& b, const ShopCanvas& canvas, const ShopData& data, Shop& shop) {
    Transform* content = canvas.content;
    if (!content) return;
    Transform* list = nullptr;
    ui::ScrollView* scroll = ScrollList(b, content, "View", "Shop/View", 14.0f, &list);
    UIBuilder::RectOf(&scroll->gameObject())->Stretch();
    shop._scrollRect = scroll;
    int index = 0;
    for (const ShopData::Entry& e : data.entries) {
        // The number counts entries of every kind: a header followed by a free offer gives Entry0
        // and Entry1.
        std::string name = "Entry" + std::to_string(index++);
        if (e.kind == ShopData::Kind::Header) {
            GameObject* entry = ShopEntry(b, list, name, e, shop);
            ui::Text* label = b.Label(T(entry), "Label", "Shop/Header", e.text, 28.0f);
            UIBuilder::RectOf(&label->gameObject())->Stretch();
            label->bold = true;
            label->alignment = ui::TextAnchor::MiddleLeft;
        } else if (e.kind == ShopData::Kind::Free) {
            GameObject* entry = ShopEntry(b, list, name, e, shop);
            ui::Image* bg = b.Image(T(entry), "Background", "Shop/EntryBackground", engine::Color(0.2f, 0.24f, 0.32f, 1.0f));
            UIBuilder::RectOf(&bg->gameObject())->Stretch();
            Transform* p = T(bg);
            CurrencyImage(b, p, "Icon", "Shop/FreeIcon", e.currency);
            b.Label(p, "Title", "Shop/FreeTitle", e.text, 26.0f)->alignment = ui::TextAnchor::MiddleLeft;
            ui::Text* amount = b.Label(p, "Amount", "Shop/FreeAmount", "x" + std::to_string(e.amount), 30.0f);
            amount->bold = true;
            amount->alignment = ui::TextAnchor::MiddleLeft;
            // The claim group and the waiting group below use the same style, so they take the
            // same place in the entry. ShopFreeSection gets both of them.
            GameObject* freeObject = b.Node(p, "Free", "Shop/FreeObject");
            ui::Button* claim = b.Button(T(freeObject), "ClaimButton", "Shop/FreeClaim", engine::Color(0.3f, 0.69f, 0.31f, 1.0f));
            RedNotify* badge = SmallBadge(b, claim);
            GameObject* premiumObject = b.Node(p, "Waiting", "Shop/FreeObject");
            ui::Image* pill = b.Image(T(premiumObject), "Pill", "Shop/WaitingPill", engine::Color(0.3f, 0.33f, 0.4f, 1.0f));
            ui::Text* waiting = b.Label(T(pill), "Label", "Shop/WaitingLabel", "TOMORROW", 22.0f);
            UIBuilder::RectOf(&waiting->gameObject())->Stretch();
            auto* section = entry->AddComponent<ShopFreeSection>();
            ShopFreeSection::Widgets w;
            w.freeObject = freeObject;
            w.premiumObject = premiumObject;
            w.redNotify = badge;
            w.freeButton = claim;
            // The section receives its widgets and the entry's data in one call, before the shop
            // learns of it in the next line.
            section->SetUp(w, e.key, e.currency, e.amount, e.refused);
            shop._shopFreeSectionsList.emplace_back(section);
        } else {
            // Any kind other than Header and Free is built as an exchange of diamonds for money,
            // so a new kind needs its own branch above.
            GameObject* entry = ShopEntry(b, list, name, e, shop);
            ui::Image* bg = b.Image(T(entry), "Background", "Shop/EntryBackground", engine::Color(0.2f, 0.24f, 0.32f, 1.0f));
            UIBuilder::RectOf(&bg->gameObject())->Stretch();
            Transform* p = T(bg);
            CurrencyImage(b, p, "Icon", "Shop/ExchangeIcon", CurrencyType::Money);
            ui::Text* reward = b.Label(p, "Reward", "Shop/ExchangeReward", std::to_string(e.reward), 30.0f);
            reward->bold = true;
            reward->alignment = ui::TextAnchor::MiddleLeft;
            ui::Button* buy = b.Button(p, "BuyButton", "Shop/ExchangeBuy", engine::Color(0.21f, 0.45f, 0.75f, 1.0f));
            CurrencyImage(b, T(buy), "Icon", "Shop/ExchangePriceIcon", CurrencyType::Diamonds);
            // The reward text is final, but the price is only a placeholder: the component gets
            // this label along with the real price in _price.
            ui::Text* price = b.Label(T(buy), "Price", "Shop/ExchangePrice", "0", 26.0f);
            price->bold = true;
            price->alignment = ui::TextAnchor::MiddleLeft;
            auto* exchange = entry->AddComponent<ShopMoneyForDiamonds>();
            exchange->SKU = e.sku;
            exchange->priceTMP = price;
            exchange->button = buy;
            exchange->_price = e.price;
            exchange->_reward = e.reward;
            shop._exchangeButtons.emplace_back(exchange);
        }
    }
}

// The status bar's money and diamond counters become buttons with the same look.
ui::Button* CounterButton(Transform* bar, const char* name) {
    // The counter is looked up by path, "Bar/Money" for instance. A missing bar or counter gives
    // null, which the caller stores as the button.
    Transform* t = bar ? bar->Find(std::string("Bar/") + name) : nullptr;
    if (!t) return nullptr;
    GameObject& group = t->gameObject();
    auto* hit = group.GetComponent<ui::Image>();
    // The button needs a graphic as its target. An image already on the group is reused; otherwise
    // a fully transparent one is added, which leaves the counter's look unchanged.
    if (!hit) {
        hit = group.AddComponent<ui::Image>();
        hit->color = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    }
    auto* button = group.AddComponent<ui::Button>();
    button->SetTargetGraphic(hit);
    return button;
}
}  // namespace

// Replaces the shared styles and registers the three popup templates. The styles are replaced even
// when no file could be used, in which case they become an empty object.
void RegisterLobbyEconomyTemplates(const std::filesystem::path& dataDir) {
    auto styles = std::make_shared<json>(json::object());
    if (!dataDir.empty()) {
        // A failed read becomes a JSON null, which is not an object, so a missing file and one of
        // the wrong type end in the same error message.
        json data = engine::JsonReader::ReadFile(dataDir / "screens.json").value_or(json());
        if (data.is_object()) *styles = std::move(data);
        else engine::Log::Error("LobbyEconomyScreens: cannot read {0}; the popups use their built-in layout.", (dataDir / "screens.json").string());
    }
    // The builders fetch the styles when they run and not when they are registered, so popups
    // opened after this line use the new ones.
    Styles() = styles;
    Scene::RegisterTemplate("Popup/DailyQuest", BuildDailyQuestPopup);
    Scene::RegisterTemplate("Popup/DailyQuestRow", BuildDailyQuestRow);
    Scene::RegisterTemplate("Popup/OfflineKeyGenerator", BuildOfflineKeysPopup);
}

// Each manager is optional, and the part of one that is null is skipped without affecting the
// others.
void BuildLobbyEconomy(Scene& scene, const std::filesystem::path& dataDir, const GameCanvases& canvases, GameManager& gm) {
    RegisterLobbyEconomyTemplates(dataDir);
    // The styles are fetched only after the registration above, which replaces them; fetched
    // earlier, the shop and the timer would be built with the previous ones.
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
            // The timer text is created as a child of the lobby's button, so without that button
            // there is none and the generator's timer field is left as it was.
            ui::Text* timer = b.Label(T(button), "Timer", "Lobby/FreeKeysTimer", "", 16.0f);
            timer->bold = true;
            keys->_freeKeysTimerTMP = timer;
        }
    }
    if (Shop* shop = gm._shop) {
        // The entries come first and the shop's own buttons follow; a shop canvas without content
        // still gets its buttons connected.
        BuildShopEntries(b, canvases.shop, ShopData::LoadFile(dataDir / "shop.json"), *shop);
        shop->_redNotify = canvases.lobby.shopBadge;
        shop->shopButton = canvases.lobby.shopButton;
        shop->closeButton = canvases.shop.closeButton;
        // Without a status bar canvas the bar is null, and both counter buttons become null as
        // well.
        Transform* bar = canvases.statusBar.canvas ? &canvases.statusBar.canvas->transform() : nullptr;
        shop->statusBarMoneyButton = CounterButton(bar, "Money");
        shop->statusBarDiamondsButton = CounterButton(bar, "Diamonds");
    }
}
