/*
 * Turns JSON styles into the game's canvases and popups in two stages. RegisterScreenTemplates
 * loads the data into one shared ScreenData and registers a builder under each template name;
 * instantiating a template then runs its builder, which makes named nodes with built-in captions
 * and colours. The public canvas functions instantiate through Make and find the widgets again by
 * path, so a node name in a builder and the path that looks it up must change together. A lookup
 * that fails leaves a null pointer in the returned struct. The list of popup names is loaded
 * separately.
 */
#include "UI/Screens.h"

#include <fstream>

#include "UI/AreYouSurePanel.h"
#include "UI/ClosePanelOnClick.h"
#include "UI/DropChanceScreens.h"
#include "UI/RedNotify.h"
#include "UI/SettingsPanel.h"
#include "UI/StatusBar.h"
#include "UI/UIBuilder.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/SpriteGenerator.h"

using engine::GameObject;
using engine::Scene;
using engine::Transform;
using nlohmann::json;
namespace ui = engine::ui;

namespace {
// Gives back an empty object both for a file that cannot be read and for one whose top level is
// something else, such as an array, so the callers can look up keys without checking again.
json ReadJson(const std::filesystem::path& path) {
    std::optional<json> data = engine::JsonReader::ReadFile(path);
    if (!data || !data->is_object()) {
        engine::Log::Error("Screens: cannot read {0}; the screens use their built-in layout.", path.string());
        return json::object();
    }
    return std::move(*data);
}

// A value of a style or of the settings; a wrong-typed one is logged and the built-in one used.
template <class T>
T Value(const json& object, const char* key, T fallback, const char* file, const std::string& where = {}) {
    return engine::JsonReader(file).Optional(object, key, std::move(fallback), where);
}

// The result of one registration. It is replaced as a whole and not edited once published, so a
// builder holding it sees styles and settings that belong together. Both members start as empty
// objects because a default json is null.
struct ScreenData {
    json styles = json::object();
    json settings = json::object();
};

// Returns the shared pointer by reference, so RegisterScreenTemplates can swap the data by
// assigning to it. The static starts with an empty ScreenData, which keeps the pointer non-null
// before the first registration.
std::shared_ptr<const ScreenData>& Data() {
    static std::shared_ptr<const ScreenData> data = std::make_shared<ScreenData>();
    return data;
}

// Both overloads dereference their argument unchecked, so they are for objects the builder has
// just made, not for lookup results that may be null.
Transform* T(GameObject* o) { return &o->transform(); }
Transform* T(engine::Component* c) { return &c->gameObject().transform(); }

// Hangs the badge image and its count under the button but puts the RedNotify on the button
// itself, because BuildLobbyCanvas looks for it there.
RedNotify* Badge(UIBuilder& b, ui::Button* button, const std::string& style) {
    ui::Image* badge = b.Image(T(button), "Badge", style, engine::Color(0.9f, 0.2f, 0.2f, 1.0f));
    // The badge lies on the button and must not catch the taps meant for it.
    badge->raycastTarget = false;
    ui::Text* count = b.Label(T(badge), "Count", {}, "0", 18.0f);
    count->bold = true;
    UIBuilder::RectOf(&count->gameObject())->Stretch();
    auto* notify = button->gameObject().AddComponent<RedNotify>();
    notify->SetBadge(&badge->gameObject(), count);
    // Hidden until RedNotify::Show is called. Only the badge object is switched off; the component
    // sits on the button and stays reachable.
    badge->gameObject().SetActive(false);
    return notify;
}

// A column of equipped-item cells, top to bottom, each named after its item type.
void CellColumn(UIBuilder& b, Transform* parent, const std::string& name, const std::string& style, ItemType first,
                ItemType last) {
    Transform* column = T(b.Node(parent, name, style));
    const json& cellStyle = b.Style("Lobby/InventoryCell");
    const float size = Value(cellStyle, "cellSize", 62.0f, "screens.json", "Lobby/InventoryCell");
    const float spacing = Value(cellStyle, "spacing", 6.0f, "screens.json", "Lobby/InventoryCell");
    // Relies on the item types from first to last being consecutive in the enum, both ends
    // included. ToString names the cell here and again in BuildLobbyCanvas, which finds it by that
    // name.
    for (int t = int(first); t <= int(last); ++t) {
        // Cells hang from the top edge, each one cell and one gap below the last: with the
        // built-in 62 and 6 they lie at 0, -68, -136 and so on.
        float y = -float(t - int(first)) * (size + spacing);
        ui::Image* frame = b.Image(column, ToString(ItemType(t)), "Lobby/InventoryCell", engine::Color(0.17f, 0.18f, 0.22f, 1.0f));
        UIBuilder::RectOf(&frame->gameObject())->Place({0.5f, 1.0f}, {size, size}, {0.0f, y}, {0.5f, 1.0f});
        ui::Image* icon = b.Image(T(frame), "ItemIcon", "Lobby/InventoryCellIcon");
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        ui::Text* level = b.Label(T(frame), "Level", "Lobby/InventoryCellLevel", "", 15.0f);
        level->bold = true;
    }
}

GameObject* BuildLobby(Scene& scene, Transform* parent) {
    // The local shared pointer keeps these styles alive until the builder is done, even if another
    // registration replaces the shared data meanwhile. The other builders that take such a copy do
    // it for the same reason.
    auto data = Data();
    UIBuilder b(scene, data->styles);
    ui::Canvas* canvas = b.Canvas(parent, "LobbyCanvas", 0);
    Transform* root = T(canvas);
    b.Node(root, "CharacterPreview", "Lobby/CharacterPreview");
    CellColumn(b, root, "ClothCells", "Lobby/ClothCells", ItemType::Head, ItemType::Boots);
    CellColumn(b, root, "WeaponCells", "Lobby/WeaponCells", ItemType::Pistol, ItemType::Grenade);
    b.Button(root, "SettingsButton", "Lobby/SettingsButton");
    // The returned RedNotify is dropped on purpose: BuildLobbyCanvas gets it from the button after
    // instantiation.
    Badge(b, b.Button(root, "DailyQuestButton", "Lobby/DailyQuestButton"), "Lobby/Badge");
    Badge(b, b.Button(root, "OfflineKeysButton", "Lobby/OfflineKeysButton"), "Lobby/Badge");
    Badge(b, b.Button(root, "ShopButton", "Lobby/ShopButton"), "Lobby/Badge");
    b.Button(root, "GearInfoButton", "Lobby/GearInfoButton");
    ui::Button* chest = b.Button(root, "ChestButton", "Lobby/ChestButton");
    b.Label(T(chest), "Cost", "Lobby/ChestCost", "1", 20.0f);
    b.Label(root, "ChestLevel", "Lobby/ChestLevel", "LEVEL 1", 20.0f)->bold = true;
    GameObject* stats = b.Node(root, "Stats", "Lobby/Stats");
    // These become node names. BuildLobbyCanvas has the same list and uses its order as the index
    // into LobbyCanvas::stats, so both lists must stay equal.
    const char* statNames[5] = {"Health", "Attack", "Defense", "Speed", "Power"};
    const json& statStyle = b.Style("Lobby/Stats");
    const float statWidths[5] = {76.0f, 80.0f, 76.0f, 76.0f, 112.0f};
    // The row starts half the line's width left of the middle. The five widths add up to 420, the
    // same as the fallback, so the cells then run from -210 to 210; changing one width without the
    // other puts the row off centre.
    float statX = -statStyle.value("width", 420.0f) * 0.5f;
    const char* captions[4] = {"HP", "ATK", "DEF", "SPD"};
    for (int i = 0; i < 5; ++i) {
        // Four captioned numbers, then the power line, which carries its own caption.
        GameObject* cell = b.Node(T(stats), statNames[i]);
        // A cell is placed by its middle: Health, 76 wide, goes to -210 + 38 = -172, statX moves
        // on to -134, and Attack, 80 wide, goes to -134 + 40 = -94.
        UIBuilder::RectOf(cell)->Place({0.5f, 0.5f}, {statWidths[i], 30.0f}, {statX + statWidths[i] * 0.5f, 0.0f});
        statX += statWidths[i];
        if (i < 4) {
            ui::Text* caption = b.Label(T(cell), "Caption", "Lobby/StatCaption", captions[i], 16.0f);
            // 36 wide around x = 18, so the caption covers 0 to 36 from the cell's left edge.
            UIBuilder::RectOf(&caption->gameObject())->Place({0.0f, 0.5f}, {36.0f, 30.0f}, {18.0f, 0.0f});
        }
        ui::Text* value = b.Label(T(cell), "Value", "Lobby/Stat", "", 18.0f);
        value->bold = true;
        if (i < 4) {
            value->alignment = ui::TextAnchor::MiddleLeft;
            // The number takes what the caption leaves after a gap of 2. In a cell 76 wide it is
            // 38 wide around 38 + 19 = 57, which covers 38 to 76.
            UIBuilder::RectOf(&value->gameObject())->Place({0.0f, 0.5f}, {statWidths[i] - 38.0f, 30.0f}, {38.0f + (statWidths[i] - 38.0f) * 0.5f, 0.0f});
        } else {
            // The power cell has no separate caption, so its text takes the whole cell.
            UIBuilder::RectOf(&value->gameObject())->Stretch();
        }
    }
    Badge(b, b.Button(root, "DropChanceButton", "Lobby/DropChanceButton"), "Lobby/Badge");
    b.Button(root, "BattleButton", "Lobby/BattleButton", engine::Color(0.91f, 0.64f, 0.09f, 1.0f));
    return &canvas->gameObject();
}

// Only the header gets content here. Controls and WeaponSlots are bare nodes that
// BuildBattleCanvas hands back as places for other code to fill.
GameObject* BuildBattle(Scene& scene, Transform* parent) {
    auto data = Data();
    UIBuilder b(scene, data->styles);
    ui::Canvas* canvas = b.Canvas(parent, "BattleCanvas", 0);
    Transform* root = T(canvas);
    GameObject* header = b.Node(root, "Header", "Battle/Header");
    b.Image(T(header), "Background", "Battle/HeaderBackground", engine::Color(0.0f, 0.0f, 0.0f, 0.35f))->raycastTarget = false;
    b.Label(T(header), "AreaName", "Battle/AreaName", "AREA 1-1", 30.0f)->bold = true;
    b.Label(T(header), "Timer", "Battle/Timer", "60", 34.0f)->bold = true;
    b.Node(root, "Controls", "Battle/Controls");
    b.Node(root, "WeaponSlots", "Battle/WeaponSlots");
    return &canvas->gameObject();
}

GameObject* BuildStatusBar(Scene& scene, Transform* parent) {
    auto data = Data();
    UIBuilder b(scene, data->styles);
    ui::Canvas* canvas = b.Canvas(parent, "StatusBarCanvas", 0);
    Transform* root = T(canvas);
    ui::Image* bar = b.Image(root, "Bar", "StatusBar/Bar", engine::Color(0.07f, 0.08f, 0.12f, 0.9f));
    ui::Text* values[3] = {};
    const char* names[3] = {"Money", "Diamonds", "Keys"};
    // Each name is both the node's name and part of its style keys: "Keys" uses StatusBar/Keys and
    // StatusBar/KeysIcon. The order of the names must match the order of the arguments to SetTexts
    // below.
    for (int i = 0; i < 3; ++i) {
        GameObject* group = b.Node(T(bar), names[i], std::string("StatusBar/") + names[i]);
        b.Image(T(group), "Icon", std::string("StatusBar/") + names[i] + "Icon")->raycastTarget = false;
        values[i] = b.Label(T(group), "Value", "StatusBar/Value", "0", 26.0f);
        values[i]->bold = true;
        values[i]->alignment = ui::TextAnchor::MiddleLeft;
    }
    // Goes on the canvas object itself, since BuildStatusBarCanvas asks the template's root for
    // it.
    auto* statusBar = canvas->gameObject().AddComponent<StatusBar>();
    statusBar->SetTexts(values[0], values[1], values[2]);
    return &canvas->gameObject();
}

GameObject* BuildShop(Scene& scene, Transform* parent) {
    auto data = Data();
    UIBuilder b(scene, data->styles);
    ui::Canvas* canvas = b.Canvas(parent, "ShopCanvas", 0);
    Transform* root = T(canvas);
    b.Image(root, "Background", "Shop/Background", engine::Color(0.1f, 0.12f, 0.18f, 1.0f));
    b.Label(root, "Title", "Shop/Title", "SHOP", 40.0f)->bold = true;
    b.Node(root, "Content", "Shop/Content");
    b.Button(root, "CloseButton", "Shop/CloseButton");
    canvas->SetEnabled(false);  // shown by the shop
    return &canvas->gameObject();
}

GameObject* BuildPopups(Scene& scene, Transform* parent) {
    auto data = Data();
    UIBuilder b(scene, data->styles);
    return &b.Canvas(parent, "PopupCanvas", PopupCanvasSortingOrder)->gameObject();
}

// A full-screen dimmed backdrop carrying the popup component, with the panel in the middle.
GameObject* Backdrop(UIBuilder& b, Transform* parent, const std::string& name, const std::string& style) {
    ui::Image* backdrop = b.Image(parent, name, style, engine::Color(0.0f, 0.0f, 0.0f, 0.6f));
    UIBuilder::RectOf(&backdrop->gameObject())->Stretch();
    return &backdrop->gameObject();
}

GameObject* BuildSettingsPopup(Scene& scene, Transform* parent) {
    auto data = Data();
    UIBuilder b(scene, data->styles);
    GameObject* root = Backdrop(b, parent, "SettingsPopup", "Settings/Backdrop");
    ui::Image* panel = b.Image(T(root), "Panel", "Settings/Panel", engine::Color(0.16f, 0.19f, 0.26f, 1.0f));
    Transform* p = T(panel);
    b.Label(p, "Title", "Settings/Title", "SETTINGS", 40.0f)->bold = true;
    ui::Button* close = b.Button(p, "CloseButton", "Settings/CloseButton", engine::Color(0.75f, 0.22f, 0.17f, 1.0f));
    b.Label(p, "MusicLabel", "Settings/MusicLabel", "Music", 28.0f)->alignment = ui::TextAnchor::MiddleLeft;
    ui::Slider* music = b.Slider(p, "MusicSlider", "Settings/MusicSlider");
    b.Label(p, "SoundsLabel", "Settings/SoundsLabel", "Sounds", 28.0f)->alignment = ui::TextAnchor::MiddleLeft;
    ui::Slider* sounds = b.Slider(p, "SoundsSlider", "Settings/SoundsSlider");
    b.Label(p, "VibroLabel", "Settings/VibroLabel", "Vibration", 28.0f)->alignment = ui::TextAnchor::MiddleLeft;
    ui::Button* vibro = b.Button(p, "VibroButton", "Settings/VibroSwitch");
    ui::Image* handle = b.Image(T(vibro), "Handle", "Settings/VibroHandle");
    // The handle lies on the switch, so without this it could catch the tap that should reach the
    // button.
    handle->raycastTarget = false;
    ui::Button* privacy = b.Button(p, "PrivacyButton", "Settings/PrivacyButton");
    ui::Button* rate = b.Button(p, "RateUsButton", "Settings/RateUsButton");
    ui::Text* version = b.Label(p, "Version", "Settings/Version", "v", 20.0f);

    // The component sits on the backdrop, not on the inner panel, so SettingsPanel::DestroyPopup,
    // which destroys its own object, takes the dimming away together with the panel.
    auto* settingsPanel = root->AddComponent<SettingsPanel>();
    SettingsPanel::Widgets w;
    w.musicSlider = music;
    w.soundsSlider = sounds;
    w.vibroButton = vibro;
    // The switch is tinted through the button's own image, so the panel gets that one object both
    // as a button and as an image.
    w.vibroSwitchingImage = vibro->gameObject().GetComponent<ui::Image>();
    w.handleVibroRect = UIBuilder::RectOf(&handle->gameObject());
    w.closeButton = close;
    w.privacyButton = privacy;
    w.rateUsButton = rate;
    w.versionText = version;
    settingsPanel->SetWidgets(w);
    // Each colour has two fallbacks. A missing or wrong-typed key gives the built-in hex text, and
    // a text that does not parse as a colour gives plain green or gray.
    const json& sw = b.Style("Settings/VibroSwitch");
    const char* vibroStyle = "Settings/VibroSwitch";
    settingsPanel->SetColors(
        engine::ParseHexColor(Value(sw, "onColor", std::string("#4caf50"), "screens.json", vibroStyle)).value_or(engine::Colors::Green),
        engine::ParseHexColor(Value(sw, "offColor", std::string("#73737a"), "screens.json", vibroStyle)).value_or(engine::Colors::Gray));
    settingsPanel->PrivacyPolicy = Value(data->settings, "privacyPolicy", std::string(), "settings.json");
    root->AddComponent<ClosePanelOnClick>();
    return root;
}

GameObject* BuildAreYouSurePopup(Scene& scene, Transform* parent) {
    auto data = Data();
    UIBuilder b(scene, data->styles);
    GameObject* root = Backdrop(b, parent, "AreYouSurePopup", "AreYouSure/Backdrop");
    ui::Image* panel = b.Image(T(root), "Panel", "AreYouSure/Panel", engine::Color(0.16f, 0.19f, 0.26f, 1.0f));
    ui::Text* description = b.Label(T(panel), "Description", "AreYouSure/Description", "", 28.0f);
    // The description is empty here and filled in later, so its length is unknown and it has to
    // wrap inside the panel.
    description->overflow = ui::TextOverflow::Wrap;
    ui::Button* yes = b.Button(T(panel), "YesButton", "AreYouSure/YesButton", engine::Color(0.3f, 0.69f, 0.31f, 1.0f));
    ui::Button* no = b.Button(T(panel), "NoButton", "AreYouSure/NoButton", engine::Color(0.75f, 0.22f, 0.17f, 1.0f));
    root->AddComponent<AreYouSurePanel>()->SetWidgets(description, yes, no);
    return root;
}

// A bare node without a style or a component, for popup names that have no screen of their own
// here.
GameObject* BuildPlaceholder(Scene& scene, Transform* parent) {
    UIBuilder b(scene, Data()->styles);
    return b.Node(parent, "PopupPlaceholder");
}

// Registered with the built-in layout when nobody registered the templates from data.
GameObject* Make(Scene& scene, const char* name, Transform* parent) {
    // The empty path means no data files, so the builders fall back to their built-in values. This
    // registers the whole set, not just the missing name, and so runs at most once for the names
    // listed there.
    if (!Scene::HasTemplate(name)) RegisterScreenTemplates({});
    return scene.Instantiate(name, parent);
}

// A null root, a missing node and a node without the component all end in null, so the canvas
// functions can fill their structs without checks. ImageAt and TextAt work the same way.
ui::Button* ButtonAt(GameObject* root, const char* path) {
    Transform* t = root ? root->transform().Find(path) : nullptr;
    return t ? t->gameObject().GetComponent<ui::Button>() : nullptr;
}
ui::Image* ImageAt(GameObject* root, const std::string& path) {
    Transform* t = root ? root->transform().Find(path) : nullptr;
    return t ? t->gameObject().GetComponent<ui::Image>() : nullptr;
}
ui::Text* TextAt(GameObject* root, const char* path) {
    Transform* t = root ? root->transform().Find(path) : nullptr;
    return t ? t->gameObject().GetComponent<ui::Text>() : nullptr;
}
Transform* At(GameObject* root, const char* path) { return root ? root->transform().Find(path) : nullptr; }
}  // namespace

void RegisterScreenTemplates(const std::filesystem::path& dataDir) {
    auto data = std::make_shared<ScreenData>();
    // An empty path reads nothing and leaves both objects empty, which is how Make asks for the
    // built-in layout.
    if (!dataDir.empty()) {
        data->styles = ReadJson(dataDir / "screens.json");
        data->settings = ReadJson(dataDir / "settings.json");
    }
    // Published before any template is registered, because the builders read Data() when they run.
    // Screens that are already built are not touched by new data.
    Data() = data;
    // The shapes the screens draw with, made once into the shared atlas.
    if (auto it = data->styles.find("sprites"); it != data->styles.end() && it->is_array())
        for (const json& sprite : *it)
            if (!sprite.is_object() ||
                !ui::SpriteAtlas::Shared().Find(Value(sprite, "name", std::string(), "screens.json", "sprites")))
                ui::SpriteGenerator::Generate(sprite, ui::SpriteAtlas::Shared(), dataDir.string());
    // The names must match those the canvas functions pass to Make.
    Scene::RegisterTemplate("Canvas/Lobby", BuildLobby);
    Scene::RegisterTemplate("Canvas/Battle", BuildBattle);
    Scene::RegisterTemplate("Canvas/StatusBar", BuildStatusBar);
    Scene::RegisterTemplate("Canvas/Shop", BuildShop);
    Scene::RegisterTemplate("Canvas/Popups", BuildPopups);
    Scene::RegisterTemplate("Popup/Settings", BuildSettingsPopup);
    Scene::RegisterTemplate("Popup/AreYouSure", BuildAreYouSurePopup);
    Scene::RegisterTemplate("Popup/Placeholder", BuildPlaceholder);
    // The pointer refers to the styles but shares ownership of the whole ScreenData, so whoever
    // keeps it keeps that data alive without a copy.
    RegisterDropChanceTemplates(std::shared_ptr<const json>(data, &data->styles));
}

LobbyCanvas BuildLobbyCanvas(Scene& scene, Transform* parent) {
    LobbyCanvas c;
    GameObject* root = Make(scene, "Canvas/Lobby", parent);
    // With no root the struct goes back with its null defaults, so callers must check a pointer
    // before using it.
    if (!root) return c;
    c.canvas = root->GetComponent<ui::Canvas>();
    c.battleButton = ButtonAt(root, "BattleButton");
    c.chestButton = ButtonAt(root, "ChestButton");
    c.chestCostText = TextAt(root, "ChestButton/Cost");
    c.chestLevel = TextAt(root, "ChestLevel");
    const char* statNames[5] = {"Health", "Attack", "Defense", "Speed", "Power"};
    for (int i = 0; i < 5; ++i) c.stats[size_t(i)] = TextAt(root, (std::string("Stats/") + statNames[i] + "/Value").c_str());
    c.settingsButton = ButtonAt(root, "SettingsButton");
    c.dailyQuestButton = ButtonAt(root, "DailyQuestButton");
    c.offlineKeysButton = ButtonAt(root, "OfflineKeysButton");
    c.shopButton = ButtonAt(root, "ShopButton");
    c.dropChanceButton = ButtonAt(root, "DropChanceButton");
    c.gearInfoButton = ButtonAt(root, "GearInfoButton");
    // Passes a missing button on as a missing badge.
    auto badge = [](ui::Button* b) { return b ? b->gameObject().GetComponent<RedNotify>() : nullptr; };
    c.dailyQuestBadge = badge(c.dailyQuestButton);
    c.offlineKeysBadge = badge(c.offlineKeysButton);
    c.shopBadge = badge(c.shopButton);
    c.dropChanceBadge = badge(c.dropChanceButton);
    c.characterPreview = At(root, "CharacterPreview");
    // Boots is the last clothing type, so types up to it are looked up under ClothCells and the
    // rest under WeaponCells. This split must agree with the two CellColumn calls in BuildLobby,
    // and a type outside their ranges gets null widgets.
    for (int t = 0; t < ItemTypeCount; ++t) {
        std::string cell = std::string(t <= int(ItemType::Boots) ? "ClothCells/" : "WeaponCells/") + ToString(ItemType(t));
        InventoryCellWidgets& w = c.inventoryCells[size_t(t)];
        // The cell node is itself the rarity frame; the icon and the level are its children.
        w.rarityIcon = ImageAt(root, cell);
        w.itemIcon = ImageAt(root, cell + "/ItemIcon");
        w.levelTMP = TextAt(root, (cell + "/Level").c_str());
    }
    return c;
}

BattleCanvas BuildBattleCanvas(Scene& scene, Transform* parent) {
    BattleCanvas c;
    GameObject* root = Make(scene, "Canvas/Battle", parent);
    if (!root) return c;
    c.canvas = root->GetComponent<ui::Canvas>();
    c.header = At(root, "Header");
    c.areaName = TextAt(root, "Header/AreaName");
    c.timer = TextAt(root, "Header/Timer");
    c.controls = At(root, "Controls");
    c.weaponSlots = At(root, "WeaponSlots");
    return c;
}

StatusBarCanvas BuildStatusBarCanvas(Scene& scene, Transform* parent) {
    StatusBarCanvas c;
    GameObject* root = Make(scene, "Canvas/StatusBar", parent);
    if (!root) return c;
    c.canvas = root->GetComponent<ui::Canvas>();
    c.statusBar = root->GetComponent<StatusBar>();
    return c;
}

ShopCanvas BuildShopCanvas(Scene& scene, Transform* parent) {
    ShopCanvas c;
    GameObject* root = Make(scene, "Canvas/Shop", parent);
    if (!root) return c;
    c.canvas = root->GetComponent<ui::Canvas>();
    c.content = At(root, "Content");
    c.closeButton = ButtonAt(root, "CloseButton");
    return c;
}

ui::Canvas* BuildPopupCanvas(Scene& scene, Transform* parent) {
    GameObject* root = Make(scene, "Canvas/Popups", parent);
    return root ? root->GetComponent<ui::Canvas>() : nullptr;
}

// The first four canvases are all built with sorting order 0, so the order of these calls matters
// among them. The popups have order 10 and do not depend on it.
GameCanvases BuildGameCanvases(Scene& scene, Transform* parent) {
    GameCanvases c;
    c.lobby = BuildLobbyCanvas(scene, parent);
    c.battle = BuildBattleCanvas(scene, parent);
    c.shop = BuildShopCanvas(scene, parent);
    c.statusBar = BuildStatusBarCanvas(scene, parent);
    c.popups = BuildPopupCanvas(scene, parent);
    return c;
}

// Shares ownership of the ScreenData current at the time of the call. A later registration does
// not change what an earlier caller holds; it has to ask again for the new styles.
std::shared_ptr<const json> ScreenStyles() {
    std::shared_ptr<const ScreenData> data = Data();
    return std::shared_ptr<const json>(data, &data->styles);
}

// An entry that is not a string becomes an empty name instead of being skipped, so the entries
// after it keep their index: "A", 5, "C" gives "A", "", "C".
std::shared_ptr<Prefabs> LoadPopupPrefabs(const std::filesystem::path& dataDir) {
    json data = ReadJson(dataDir / "popups.json");
    std::vector<std::string> names;
    if (data.contains("popups") && data["popups"].is_array())
        for (const auto& n : data["popups"]) names.push_back(n.is_string() ? n.get<std::string>() : std::string());
    if (names.size() != size_t(PopupTemplateCount))
        engine::Log::Error("LoadPopupPrefabs: {0} lists {1} popup templates, not {2}.", (dataDir / "popups.json").string(),
                           names.size(), PopupTemplateCount);
    // A list of the wrong length has been logged but is still used as it is, so the result is not
    // null.
    return std::make_shared<Prefabs>(std::move(names));
}
