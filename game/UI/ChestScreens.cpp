/*
 * Builds the widget trees of the loot box, the gear compare popup, the coin burst and the two gear
 * popups, and fills the component fields that point at those widgets. The internal builders are
 * registered as scene templates by name; the public functions instantiate a template through Make
 * and then pick the parts they return out of the new tree. That lookup goes by child name, so a
 * name given in a builder and the one passed to Find must stay the same. Each builder fetches the
 * shared styles itself, and the numbers written in the code are fallbacks for missing style
 * entries.
 */
#include "UI/ChestScreens.h"

#include "Lobby/Chest/CurrentGearUI.h"
#include "Lobby/Chest/GearUI.h"
#include "Lobby/Chest/GearUIObtained.h"
#include "Lobby/Chest/ParticleAttractor.h"
#include "ScriptableObject/Icons.h"
#include "UI/EquippedGearInfoPanel.h"
#include "UI/Screens.h"
#include "UI/TotalGearInformationPanel.h"
#include "UI/UIBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UIParticleAttractor.h"
#include "engine/ui/UIParticles.h"

using engine::GameObject;
using engine::Scene;
using engine::Transform;
namespace ui = engine::ui;

namespace {
// Both overloads dereference their argument straight away, so neither accepts null. The component
// overload lets images, labels, buttons and canvases be passed directly as parents.
Transform* T(GameObject* o) { return &o->transform(); }
Transform* T(engine::Component* c) { return &c->gameObject().transform(); }

// A card of the compare popup and the equipped-item popup. The new item's card also gets an arrow
// per stat row and the power difference above it.
template <class Card>
Card* BuildCard(UIBuilder& b, Transform* parent, const std::string& name, const std::string& style) {
    // Card has to offer the fields shared by GearUI and GearUIObtained. The extra fields of
    // GearUIObtained are touched only inside the "if constexpr" blocks, so GearUI compiles without
    // having them.
    ui::Image* panel = b.Image(parent, name, style, engine::Color(0.16f, 0.19f, 0.26f, 1.0f));
    Transform* p = T(panel);
    auto* card = panel->gameObject().template AddComponent<Card>();
    card->_centerGear = UIBuilder::RectOf(&panel->gameObject());
    // One image does two jobs: it frames the icon and is the card's _rarity widget. Raycasts are
    // off on the frame and the icon, so neither of them takes a touch meant for something else.
    ui::Image* frame = b.Image(p, "Frame", "CurrentGear/Frame");
    frame->raycastTarget = false;
    ui::Image* icon = b.Image(T(frame), "Icon", "CurrentGear/Icon");
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    card->_rarity = frame;
    card->_icon = icon;
    card->_level = b.Label(p, "Level", "CurrentGear/Level", "Lv. 1", 20.0f);
    ui::Text* cardName = b.Label(p, "Name", "CurrentGear/Name", "", 20.0f);
    cardName->bold = true;
    card->_nameTMP = cardName;
    // The same style entry supplies the spacing of the rows and the look of each row node.
    const nlohmann::json& rowStyle = b.Style("CurrentGear/StatRow");
    const float rowTop = rowStyle.value("top", -222.0f), rowStep = rowStyle.value("step", 30.0f);
    const char* statNames[4] = {"HP", "ATK", "DEF", "SPD"};
    ui::Text** statTexts[4] = {nullptr, nullptr, nullptr, nullptr};
    ui::Text* stats[4] = {};
    for (int i = 0; i < 4; ++i) {
        GameObject* row = b.Node(p, statNames[i], "CurrentGear/StatRow");
        // Every row is created from one style, so Place must follow to spread them out. With the
        // default top of -222 and step of 30, the rows sit at y -222, -252, -282 and -312.
        UIBuilder::RectOf(row)->Place({0.5f, 1.0f}, {210.0f, 28.0f}, {0.0f, rowTop - float(i) * rowStep});
        b.Label(T(row), "Name", "CurrentGear/StatName", statNames[i], 20.0f)->alignment = ui::TextAnchor::MiddleLeft;
        stats[i] = b.Label(T(row), "Value", "CurrentGear/StatValue", "0", 22.0f);
        stats[i]->bold = true;
        if constexpr (std::is_same_v<Card, GearUIObtained>) {
            ui::Image* arrow = b.Image(T(row), "Arrow", "CurrentGear/Arrow");
            arrow->raycastTarget = false;
            arrow->preserveAspect = true;
            // The table follows the order of statNames, so index 2 is the DEF row and sets
            // _defArrow. Reordering one list without the other would put arrows beside the wrong
            // stat.
            engine::Handle<ui::Image>* arrows[4] = {&card->_hpArrow, &card->_atkArrow, &card->_defArrow, &card->_spdArrow};
            *arrows[i] = arrow;
        }
    }
    (void)statTexts;
    // These indexes also depend on the order of statNames: 0 HP, 1 ATK, 2 DEF, 3 SPD.
    card->_hpTMP = stats[0];
    card->_atkTMP = stats[1];
    card->_defTMP = stats[2];
    card->_spdTMP = stats[3];
    const nlohmann::json& attrStyle = b.Style("CurrentGear/AttributeRow");
    // The defaults put the two attribute rows at y -352 and -394, below the last stat row at -312.
    // Adding a stat row or enlarging its step means moving this top down too.
    const float attrTop = attrStyle.value("top", -352.0f), attrStep = attrStyle.value("step", 42.0f);
    for (size_t i = 0; i < 2; ++i) {
        GameObject* row = b.Node(p, "Attribute" + std::to_string(i + 1), "CurrentGear/AttributeRow");
        UIBuilder::RectOf(row)->Place({0.5f, 1.0f}, {210.0f, 40.0f}, {0.0f, attrTop - float(i) * attrStep});
        ui::Text* attrName = b.Label(T(row), "Name", "CurrentGear/AttributeName", "", 18.0f);
        attrName->alignment = ui::TextAnchor::MiddleLeft;
        attrName->bold = true;
        ui::Text* value = b.Label(T(row), "Value", "CurrentGear/AttributeValue", "", 18.0f);
        value->alignment = ui::TextAnchor::MiddleRight;
        ui::Text* description = b.Label(T(row), "Description", "CurrentGear/AttributeDescription", "", 14.0f);
        // Name, value and description share one index, so slot i of the three arrays always
        // describes the same attribute row. The texts start empty.
        card->_additionalAttribute[i] = attrName;
        card->_additionalAttributeValue[i] = value;
        card->_additionalAttributeDescription[i] = description;
    }
    // The label stretches over the Power node, so the node's style alone decides where the number
    // appears. The node starts inactive and has to be activated before the power difference can be
    // seen.
    if constexpr (std::is_same_v<Card, GearUIObtained>) {
        GameObject* power = b.Node(p, "Power", "CurrentGear/Power");
        ui::Text* powerText = b.Label(T(power), "Value", {}, "", 30.0f);
        powerText->bold = true;
        UIBuilder::RectOf(&powerText->gameObject())->Stretch();
        card->_powerObject = power;
        card->_powerTMP = powerText;
        power->SetActive(false);
    }
    return card;
}

GameObject* BuildLootBox(Scene& scene, Transform* parent) {
    auto styles = ScreenStyles();
    UIBuilder b(scene, *styles);
    // The three canvases built here use sorting orders 8, 9 and 13: loot box lowest, compare popup
    // over it, coins on top of both.
    ui::Canvas* canvas = b.Canvas(parent, "LootBoxCanvas", LootBoxCanvasSortingOrder);
    // The backdrop takes every touch, so nothing under the loot box can be pressed.
    ui::Image* backdrop = b.Image(T(canvas), "Backdrop", "LootBox/Backdrop", engine::Color(0.0f, 0.0f, 0.0f, 0.69f));
    UIBuilder::RectOf(&backdrop->gameObject())->Stretch();
    b.Node(T(canvas), "RawImage", "LootBox/RawImage");
    // Only the canvas component is switched off; its game object stays active. Showing the loot
    // box therefore means enabling the canvas, not activating the object.
    canvas->SetEnabled(false);
    return &canvas->gameObject();
}

GameObject* BuildCurrentGear(Scene& scene, Transform* parent) {
    auto styles = ScreenStyles();
    UIBuilder b(scene, *styles);
    ui::Canvas* canvas = b.Canvas(parent, "CurrentGearCanvas", CurrentGearCanvasSortingOrder);
    ui::Image* backdrop = b.Image(T(canvas), "Backdrop", "CurrentGear/Backdrop", engine::Color(0.0f, 0.0f, 0.0f, 0.63f));
    UIBuilder::RectOf(&backdrop->gameObject())->Stretch();
    // Root is a sibling of the backdrop and holds both cards and all the buttons. It is also the
    // popup's _rootAnimation, so moving or scaling it leaves the dark backdrop in place.
    GameObject* root = b.Node(T(canvas), "Root", "CurrentGear/Root");
    UIBuilder::RectOf(root)->Stretch();
    // The component goes on the canvas object itself because BuildCurrentGearCanvas reads it from
    // the root of the instantiated template.
    auto* popup = canvas->gameObject().AddComponent<CurrentGearUI>();
    popup->_currentGear = canvas;
    popup->_rootAnimation = root;
    // Both cards come from the same builder and differ in their panel style; the obtained card
    // alone receives the arrows and the power number.
    GearUI* current = BuildCard<GearUI>(b, T(root), "Current", "CurrentGear/CurrentCard");
    GearUIObtained* obtained = BuildCard<GearUIObtained>(b, T(root), "Obtained", "CurrentGear/ObtainedCard");
    popup->_current = current;
    popup->_obtained = obtained;
    // The tag is a child of the current card, so it moves and hides with that card, and _equipped
    // lets the popup toggle it separately.
    ui::Image* equipped = b.Image(T(current), "Equipped", "CurrentGear/Equipped", engine::Color(0.3f, 0.69f, 0.31f, 1.0f));
    equipped->raycastTarget = false;
    ui::Text* tag = b.Label(T(equipped), "Label", "CurrentGear/EquippedLabel", "EQUIPPED", 16.0f);
    tag->bold = true;
    UIBuilder::RectOf(&tag->gameObject())->Stretch();
    popup->_equipped = &equipped->gameObject();
    popup->equipButton = b.Button(T(root), "EquipButton", "CurrentGear/EquipButton", engine::Color(0.3f, 0.69f, 0.31f, 1.0f));
    popup->dropButton = b.Button(T(root), "BreakButton", "CurrentGear/BreakButton", engine::Color(0.75f, 0.22f, 0.17f, 1.0f));
    // Both arrow buttons hang under one node, so a single SetActive shows or hides the pair. It
    // starts hidden.
    GameObject* switching = b.Node(T(root), "SwitchingGear", "CurrentGear/SwitchingGear");
    popup->previousGearButton = b.Button(T(switching), "PreviousButton", "CurrentGear/PreviousButton");
    popup->nextGearButton = b.Button(T(switching), "NextButton", "CurrentGear/NextButton");
    popup->_switchingGear = switching;
    switching->SetActive(false);
    canvas->SetEnabled(false);
    return &canvas->gameObject();
}

GameObject* BuildCoins(Scene& scene, Transform* parent) {
    auto styles = ScreenStyles();
    UIBuilder b(scene, *styles);
    ui::Canvas* canvas = b.Canvas(parent, "CoinCanvas", CoinCanvasSortingOrder);
    GameObject* node = b.Node(T(canvas), "MoneyAttractor", "Coins/Attractor");
    const nlohmann::json& s = b.Style("Coins/Particles");
    auto* coins = node->AddComponent<engine::ParticleSystem>();
    // Nothing is emitted until the system is played: looping, play on awake and the continuous
    // rate are all off. One play gives the single burst at time 0.
    coins->looping = false;
    coins->playOnAwake = false;
    coins->duration = s.value("duration", 1.0f);
    coins->startLifetime = engine::FloatRange(s.value("lifetime", 2.5f));
    coins->startSpeed = engine::FloatRange(s.value("speedMin", 120.0f), s.value("speedMax", 320.0f));
    coins->startSize = engine::FloatRange(s.value("size", 30.0f));
    coins->drag = s.value("drag", 4.0f);
    coins->rateOverTime = 0.0f;
    coins->shape = engine::EmitShape::Circle;
    coins->shapeRadius = s.value("radius", 30.0f);
    coins->simulationSpace = engine::SimulationSpace::World;
    coins->randomSeed = s.value("seed", 13u);
    // The cap equals the burst size of 15. Raise both together, since a bigger burst alone would
    // still be held to 15 live coins.
    coins->maxParticles = 15;
    coins->bursts = {{0.0f, 15}};
    coins->startColor = engine::Gradient(engine::Color(1.0f, 0.85f, 0.25f, 1.0f));
    auto* particles = node->AddComponent<ui::UIParticles>();
    particles->sprite = ui::SpriteAtlas::Shared().Find(s.value("sprite", std::string("icon_coin")));
    auto* pull = node->AddComponent<ui::UIParticleAttractor>();
    pull->SetParticleSystem(coins);
    // By default the delay of 0.35 and the flight of 0.6 add up to 0.95, well inside the coin
    // lifetime of 2.5. Keep the lifetime above that sum when tuning, or coins expire before the
    // pull is over.
    pull->delay = s.value("delay", 0.35f);
    pull->duration = s.value("flight", 0.6f);
    // The pull, the UI drawing and the particle system share one node, and this component gets a
    // reference to each, so its user needs no lookups of its own.
    auto* attractor = node->AddComponent<ParticleAttractor>();
    attractor->_moneyAttractor = pull;
    attractor->_moneyParticles = particles;
    attractor->_moneyParticle = coins;
    return &canvas->gameObject();
}

GameObject* BuildTotalGearPopup(Scene& scene, Transform* parent) {
    auto styles = ScreenStyles();
    UIBuilder b(scene, *styles);
    // Unlike the canvases above, this popup has no canvas of its own: its backdrop is the root,
    // placed under the given parent, and carries the popup component.
    ui::Image* backdrop = b.Image(parent, "TotalGearPopup", "TotalGear/Backdrop", engine::Color(0.0f, 0.0f, 0.0f, 0.63f));
    UIBuilder::RectOf(&backdrop->gameObject())->Stretch();
    ui::Image* panel = b.Image(T(backdrop), "Panel", "TotalGear/Panel", engine::Color(0.16f, 0.19f, 0.26f, 1.0f));
    Transform* p = T(panel);
    b.Label(p, "Title", "TotalGear/Title", "GEAR", 40.0f)->bold = true;
    auto* popup = backdrop->gameObject().AddComponent<TotalGearInformationPanel>();
    popup->closeButton = b.Button(p, "CloseButton", "TotalGear/CloseButton", engine::Color(0.75f, 0.22f, 0.17f, 1.0f));
    // The two tables run in parallel: rows[i] gives both the node name and the visible label, and
    // values[i] the handle that receives its number. A new stat needs an entry in both and a
    // higher loop count.
    const char* rows[6] = {"HEALTH", "ATTACK", "DEFENCE", "SPEED", "CRIT", "VAMP"};
    engine::Handle<ui::Text>* values[6] = {&popup->_hpTMP, &popup->_atkTMP, &popup->_defTMP,
                                           &popup->_spdTMP, &popup->_critTMP, &popup->_vampTMP};
    const nlohmann::json& rowStyle = b.Style("TotalGear/Row");
    const float top = rowStyle.value("top", -130.0f), step = rowStyle.value("step", 58.0f);
    for (int i = 0; i < 6; ++i) {
        ui::Image* row = b.Image(p, rows[i], "TotalGear/Row", engine::Color(0.12f, 0.14f, 0.19f, 1.0f));
        row->raycastTarget = false;
        // With the default top of -130 and step of 58, the six rows run from y -130 down to -420.
        UIBuilder::RectOf(&row->gameObject())->Place({0.5f, 1.0f}, {360.0f, 48.0f}, {0.0f, top - float(i) * step});
        b.Label(T(row), "Name", "TotalGear/RowName", rows[i], 24.0f)->alignment = ui::TextAnchor::MiddleLeft;
        ui::Text* value = b.Label(T(row), "Value", "TotalGear/RowValue", "0", 26.0f);
        value->alignment = ui::TextAnchor::MiddleRight;
        value->bold = true;
        *values[i] = value;
    }
    return &backdrop->gameObject();
}

GameObject* BuildEquippedGearPopup(Scene& scene, Transform* parent) {
    auto styles = ScreenStyles();
    UIBuilder b(scene, *styles);
    // The finger stays on the cell underneath: nothing here takes touches.
    ui::Image* backdrop = b.Image(parent, "EquippedGearPopup", "EquippedGear/Backdrop", engine::Color(0.0f, 0.0f, 0.0f, 0.35f));
    backdrop->raycastTarget = false;
    UIBuilder::RectOf(&backdrop->gameObject())->Stretch();
    ui::Image* panel = b.Image(T(backdrop), "Panel", "EquippedGear/Panel", engine::Color(0.1f, 0.12f, 0.17f, 1.0f));
    panel->raycastTarget = false;
    auto* popup = backdrop->gameObject().AddComponent<EquippedGearInfoPanel>();
    GearUI* card = BuildCard<GearUI>(b, T(panel), "Card", "EquippedGear/Card");
    // BuildCard leaves the card's own panel image open to touches, as the compare popup uses it.
    // Here that would take the touch away from the cell, so it is switched off afterwards.
    card->GetComponent<ui::Image>()->raycastTarget = false;
    popup->_gearUI = card;
    // The game's one icon table.
    auto icons = scene.FindObjectsOfType<Icons>(true);
    // The first table found is used, looked up once while the popup is built. If the scene has
    // none, _icons stays unset.
    if (!icons.empty()) popup->_icons = icons.front();
    return &backdrop->gameObject();
}

// Registers on demand, so the Build functions work even if nobody called
// RegisterChestScreenTemplates first. One missing name registers all five templates again. Callers
// still check the result for null.
GameObject* Make(Scene& scene, const char* name, Transform* parent) {
    if (!Scene::HasTemplate(name)) RegisterChestScreenTemplates();
    return scene.Instantiate(name, parent);
}
}  // namespace

// Registration builds nothing; each builder asks for the styles when its template is instantiated.
// The names must match the ones passed to Make.
void RegisterChestScreenTemplates() {
    Scene::RegisterTemplate("Canvas/LootBox", BuildLootBox);
    Scene::RegisterTemplate("Canvas/CurrentGear", BuildCurrentGear);
    Scene::RegisterTemplate("Canvas/Coins", BuildCoins);
    Scene::RegisterTemplate("Popup/TotalGearInformation", BuildTotalGearPopup);
    Scene::RegisterTemplate("Popup/EquippedGearInfoPanel", BuildEquippedGearPopup);
}

// If the template cannot be instantiated, all fields stay null. Each part is also looked up on its
// own, so callers should check the fields they use.
LootBoxCanvas BuildLootBoxCanvas(Scene& scene, Transform* parent) {
    LootBoxCanvas c;
    GameObject* root = Make(scene, "Canvas/LootBox", parent);
    if (!root) return c;
    c.canvas = root->GetComponent<ui::Canvas>();
    if (Transform* t = root->transform().Find("Backdrop")) c.backdrop = t->gameObject().GetComponent<ui::Image>();
    if (Transform* t = root->transform().Find("RawImage")) c.rawImage = &t->gameObject();
    return c;
}

CurrentGearUI* BuildCurrentGearCanvas(Scene& scene, Transform* parent) {
    GameObject* root = Make(scene, "Canvas/CurrentGear", parent);
    return root ? root->GetComponent<CurrentGearUI>() : nullptr;
}

CoinCanvas BuildCoinCanvas(Scene& scene, Transform* parent) {
    CoinCanvas c;
    GameObject* root = Make(scene, "Canvas/Coins", parent);
    if (!root) return c;
    c.canvas = root->GetComponent<ui::Canvas>();
    // "MoneyAttractor" is the node on which BuildCoins puts the whole particle setup.
    if (Transform* t = root->transform().Find("MoneyAttractor")) c.attractor = t->gameObject().GetComponent<ParticleAttractor>();
    return c;
}
