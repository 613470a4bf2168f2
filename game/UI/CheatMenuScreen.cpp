/*
 * Builds the developer menu in code and wires it to its CheatMenu component, if settings.json asks
 * for it. BuildCheatMenu puts an icon on the lobby canvas and the menu on a canvas of its own,
 * then stores the created widgets, the level manager and the game's canvases in the component. The
 * small helpers above it make the number fields and captions. Positions and looks come from the
 * named styles, with the colours and sizes given here passed along to the builder.
 */
#include "UI/CheatMenuScreen.h"

#include <nlohmann/json.hpp>

#include "Battle/BattleLevelManager.h"
#include "CheatMenu.h"
#include "UI/UIBuilder.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

using engine::GameObject;
using engine::Scene;
using engine::Transform;
using nlohmann::json;
namespace ui = engine::ui;

namespace {
Transform* T(engine::Component* c) { return &c->gameObject().transform(); }

// The menu is opt-in: a missing or unreadable file, a root that is not an object or an absent
// "cheatMenu" key gives false.
bool CheatMenuWanted(const std::filesystem::path& dataDir) {
    std::optional<json> settings = engine::JsonReader::ReadFile(dataDir / "settings.json");
    if (!settings || !settings->is_object()) return false;
    return engine::JsonReader("settings.json").Optional(*settings, "cheatMenu", false);
}

// Builds an input field from a background image with two texts inside it, the hint and the typed
// text. Both get the same insets, so what is typed starts where the hint stood.
ui::InputField* Field(UIBuilder& b, Transform* parent, const char* name, const std::string& style,
                      const std::string& placeholder) {
    ui::Image* background = b.Image(parent, name, style, engine::Color(0.1f, 0.12f, 0.16f, 1.0f));
    ui::Text* hint = b.Label(T(background), "Placeholder", "CheatMenu/FieldPlaceholder", placeholder, 24.0f);
    UIBuilder::RectOf(&hint->gameObject())->Stretch(12, 4, 12, 4);
    // The InputField sits on the background, so the hint and the text let touches through to it.
    hint->raycastTarget = false;
    ui::Text* text = b.Label(T(background), "Text", "CheatMenu/FieldText", "", 26.0f);
    UIBuilder::RectOf(&text->gameObject())->Stretch(12, 4, 12, 4);
    text->raycastTarget = false;
    auto* field = background->gameObject().AddComponent<ui::InputField>();
    field->contentType = ui::ContentType::IntegerNumber;
    field->SetTextComponent(text);
    field->SetPlaceholder(hint);
    return field;
}

ui::Text* Caption(UIBuilder& b, Transform* parent, const char* name, const std::string& style, const std::string& text) {
    ui::Text* label = b.Label(parent, name, style, text, 22.0f);
    label->raycastTarget = false;
    return label;
}
}  // namespace

CheatMenu* BuildCheatMenu(Scene& scene, Transform* gameRoot, const std::filesystem::path& dataDir,
                          const GameCanvases& canvases, BattleLevelManager* levelManager) {
    // Callers have to accept null, which is the normal result when the menu is switched off.
    if (!CheatMenuWanted(dataDir)) return nullptr;
    auto styles = ScreenStyles();
    // One side of the choice is a temporary, so the result is a temporary as well; binding it to a
    // const reference keeps it alive until the function returns. Without styles the lookups in s
    // find nothing.
    const json& s = styles ? *styles : json::object();
    UIBuilder b(scene, s);

    // Stays null without a lobby canvas; the menu is still built and returned, just without its
    // icon.
    ui::Button* icon = nullptr;
    if (ui::Canvas* lobby = canvases.lobby.canvas)
        icon = b.Button(T(lobby), "CheatMenuIcon", "CheatMenu/Icon", engine::Color(0.16f, 0.18f, 0.24f, 0.9f));
    else
        engine::Log::Error("CheatMenuScreen: there is no lobby canvas; the developer menu has no icon.");

    ui::Canvas* canvas = b.Canvas(gameRoot, "CheatMenuCanvas", 13);
    // The component sits on the canvas object, not on the backdrop, so it is still active after
    // the backdrop is hidden below.
    auto* menu = canvas->gameObject().AddComponent<CheatMenu>();
    // A clear, touch-catching backdrop: the lobby under the open menu takes no taps.
    ui::Image* panelRoot = b.Image(T(canvas), "Menu", "CheatMenu/Backdrop", engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    // Stretched over the whole canvas, as the backdrop can catch touches only where it reaches.
    UIBuilder::RectOf(&panelRoot->gameObject())->Stretch();
    ui::Image* panel = b.Image(T(panelRoot), "Panel", "CheatMenu/Panel", engine::Color(0.13f, 0.15f, 0.2f, 0.96f));
    Transform* p = T(panel);
    Caption(b, p, "Title", "CheatMenu/Title", "DEVELOPER MENU")->bold = true;
    ui::Text* area = Caption(b, p, "CurrentArea", "CheatMenu/CurrentArea", "AREA 1-1");
    area->bold = true;
    Caption(b, p, "WorldCaption", "CheatMenu/WorldCaption", "WORLD");
    Caption(b, p, "AreaCaption", "CheatMenu/AreaCaption", "AREA");
    // The "1" and "0" passed to the fields are hints shown while a field is empty, not entered
    // values, so an untouched field has no text.
    menu->_worldInputField = Field(b, p, "WorldInput", "CheatMenu/WorldInput", "1");
    menu->_subAreaInputField = Field(b, p, "AreaInput", "CheatMenu/AreaInput", "1");
    menu->selectButton = b.Button(p, "SelectButton", "CheatMenu/SelectButton", engine::Color(0.21f, 0.45f, 0.75f, 1.0f));
    Caption(b, p, "AmountCaption", "CheatMenu/AmountCaption", "AMOUNT");
    menu->_currencyInputField = Field(b, p, "AmountInput", "CheatMenu/AmountInput", "0");
    menu->moneyButton = b.Button(p, "MoneyButton", "CheatMenu/MoneyButton", engine::Color(0.91f, 0.64f, 0.09f, 1.0f));
    menu->gemsButton = b.Button(p, "GemsButton", "CheatMenu/GemsButton", engine::Color(0.16f, 0.63f, 0.85f, 1.0f));
    menu->keysButton = b.Button(p, "KeysButton", "CheatMenu/KeysButton", engine::Color(0.55f, 0.43f, 0.8f, 1.0f));
    Caption(b, p, "InterfaceCaption", "CheatMenu/InterfaceCaption", "INTERFACE");
    // The default on colour goes in as the fallback. The image's colour is then read back, so that
    // _onColor matches what the switch really shows when the style sets another one.
    menu->interfaceButton = b.Button(p, "InterfaceSwitch", "CheatMenu/InterfaceSwitch", menu->_onColor);
    if (ui::Button* sw = menu->interfaceButton.Get()) {
        if (auto* image = sw->gameObject().GetComponent<ui::Image>()) {
            menu->_onColor = image->color;
            menu->_interfaceSwitchingImage = image;
        }
        ui::Image* handle = b.Image(T(sw), "Handle", "CheatMenu/InterfaceHandle", engine::Colors::White);
        // Lets a tap on the handle reach the switch under it.
        handle->raycastTarget = false;
        menu->_handleInterfaceRect = UIBuilder::RectOf(&handle->gameObject());
    }
    // The off colour has no widget to read it back from, so it is taken from the style directly. A
    // missing style, a value that is not a string or a colour that does not parse leaves the
    // component's own default.
    if (auto it = s.find("CheatMenu/InterfaceSwitch"); it != s.end() && it->is_object())
        if (auto off = it->find("offColor"); off != it->end() && off->is_string())
            if (auto c = engine::ParseHexColor(off->get<std::string>())) menu->_offColor = *c;
    menu->closeButton = b.Button(p, "CloseButton", "CheatMenu/CloseButton", engine::Color(0.45f, 0.45f, 0.48f, 1.0f));
    // The menu starts closed. Hiding the backdrop hides the panel and the widgets under it, while
    // the icon lives on the lobby canvas and stays visible.
    panelRoot->gameObject().SetActive(false);

    menu->_battleLevelManager = levelManager;
    menu->_startBattleButton = canvases.lobby.battleButton;
    // A canvas the game does not have is left out, so the list holds no entry that was null from
    // the start.
    for (ui::Canvas* c : {canvases.lobby.canvas, canvases.statusBar.canvas, canvases.popups})
        if (c) menu->_mainCanvas.emplace_back(c);
    menu->_cheatMenuImage = icon ? &icon->gameObject() : nullptr;
    menu->cheatButton = icon;
    menu->_menuPanel = &panelRoot->gameObject();
    menu->_currentArea = area;
    return menu;
}
