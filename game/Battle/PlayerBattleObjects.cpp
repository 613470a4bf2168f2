/*
 * Builds the objects a battle needs and wires their handles: joystick, damage flash, aim circle,
 * range ring and weapon slots. Build drives the helpers, making widgets through one UIBuilder and
 * world objects under the Battle node. Order counts: sprites must be in the shared atlas before
 * Plain looks them up, and the range drawer and damage indicator must exist before the gun panel
 * takes them. A canvas without a controls or weapon slot area costs that part alone, and the rest
 * is still built.
 */
#include "Battle/PlayerBattleObjects.h"

#include <fstream>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "Battle/BattleGunPanel.h"
#include "Battle/BattleWeapon.h"
#include "Battle/BattleWeaponUI.h"
#include "Battle/Player/PlayerCharacterTemplate.h"
#include "Battle/Player/TouchControls.h"
#include "Battle/ScreenDamageIndicator.h"
#include "Battle/WeaponSlotButton.h"
#include "Range/AimCircle.h"
#include "Range/RangeDrawer.h"
#include "ScriptableObject/Icons.h"
#include "UI/UIBuilder.h"
#include "Battle/Weapons/BattleAnimators.h"
#include "engine/anim/RigProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/SpriteGenerator.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;
using nlohmann::json;
namespace ui = engine::ui;

namespace {

// An unreadable file or a root that is not an object both end as an empty object, so style lookups
// find nothing and the colours and sizes given in code apply.
json ReadStyles(const std::filesystem::path& path) {
    json data = engine::JsonReader::ReadFile(path).value_or(json());
    if (!data.is_object()) {
        engine::Log::Error("PlayerBattleObjects: cannot read {0}; the battle widgets use their built-in layout.", path.string());
        return json::object();
    }
    return data;
}

Transform* T(GameObject* o) { return &o->transform(); }
Transform* T(engine::Component* c) { return &c->gameObject().transform(); }

// For decoration: pointer hits pass through to whatever lies behind. The named sprite is a
// fallback, looked up only when the builder left the image without one.
ui::Image* Plain(UIBuilder& b, Transform* parent, const std::string& name, const std::string& style, Color color,
                 const char* sprite = nullptr) {
    ui::Image* image = b.Image(parent, name, style, color);
    image->raycastTarget = false;
    if (sprite && !image->sprite) image->sprite = ui::SpriteAtlas::Shared().Find(sprite);
    return image;
}

ui::Slider* Bar(UIBuilder& b, Transform* parent, const std::string& name, const std::string& style, Color fill) {
    GameObject* go = b.Node(parent, name, style);
    auto* track = go->AddComponent<ui::Image>();
    track->color = Color(0.05f, 0.06f, 0.09f, 0.8f);
    track->raycastTarget = false;
    auto* slider = go->AddComponent<ui::Slider>();
    // A gauge for display, which the player must not be able to drag.
    slider->SetInteractable(false);
    ui::Image* fillImage = Plain(b, T(go), "Fill", {}, fill);
    // The inset of 2 on each side leaves the dark track visible as a border around the fill.
    UIBuilder::RectOf(&fillImage->gameObject())->Stretch(2.0f, 2.0f, 2.0f, 2.0f);
    slider->SetFillRect(UIBuilder::RectOf(&fillImage->gameObject()));
    slider->SetValue(1.0f);
    return slider;
}

// A null touch still gets the widget built, but nothing is wired to it. A null controls area
// builds nothing, and touch then keeps whatever handles it had.
void Joystick(UIBuilder& b, engine::Scene& scene, Transform* controls, TouchControls* touch) {
    if (!controls) {
        engine::Log::Error("PlayerBattleObjects: the battle canvas has no Controls area; the joystick is missing.");
        return;
    }
    GameObject* area = b.Node(controls, "Joystick", "Battle/Joystick");
    auto* canvas = area->AddComponent<ui::Canvas>();  // switched with the controls
    // The touch area itself: an invisible image the pointer can land on.
    auto* hit = area->AddComponent<ui::Image>();
    hit->color = Color(0.0f);
    auto* stick = area->AddComponent<ui::Joystick>();
    stick->floating = true;
    stick->hideWhenReleased = true;
    ui::Image* base = Plain(b, T(area), "Base", "Battle/JoystickBase", Color(1.0f, 1.0f, 1.0f, 0.25f), "ui_knob");
    std::array<engine::Handle<ui::Image>, 4> highlights{};
    // Quadrants clockwise from front-right, each a quarter of a ring around the base.
    const int origins[4] = {2, 1, 0, 3};
    // The index must match the quadrant number that TouchControls::DirectionMoves computes,
    // because the array is handed over as it is. A fill of 0.25 from each origin gives four arcs
    // that together close the ring.
    for (int i = 0; i < 4; ++i) {
        ui::Image* arc = Plain(b, T(base), "Highlight" + std::to_string(i), "Battle/JoystickHighlight",
                               Color(1.0f, 1.0f, 1.0f, 0.8f), "battle_joystick_ring");
        arc->type = ui::ImageType::Filled;
        arc->fillMethod = ui::FillMethod::Radial360;
        arc->fillOrigin = origins[i];
        arc->fillClockwise = true;
        arc->SetFillAmount(0.25f);
        // Dark until DirectionMoves lights the quadrant in use.
        arc->SetEnabled(false);
        highlights[size_t(i)] = arc;
    }
    // The handle and the arcs are children of the base, so they follow it wherever it is placed.
    ui::Image* handle = Plain(b, T(base), "Handle", "Battle/JoystickHandle", Color(1.0f, 1.0f, 1.0f, 0.85f), "ui_knob");
    stick->SetBackground(UIBuilder::RectOf(&base->gameObject()));
    stick->SetHandleRect(UIBuilder::RectOf(&handle->gameObject()));
    (void)scene;
    if (!touch) return;
    // Wired before Disable, which reaches the canvas and the stick through these handles.
    touch->_canvas = canvas;
    touch->_joystick = stick;
    touch->_movesJoystics = highlights;
    touch->Disable();  // until the character starts to play
}

// Builds one weapon cell. The button, the view and the weapon sit on the same node, with the
// weapon pointing to the view and the view to the button and the child widgets. Children are added
// from back to front, so the reload shade lies over the icon and the ammo bar.
BattleWeapon* Slot(UIBuilder& b, Transform* parent, int index) {
    std::string name = "Slot" + std::to_string(index);
    // Made by the builder directly and not through Plain, because this image has to receive the
    // taps even with its see-through fallback colour.
    ui::Image* background = b.Image(parent, name, "Battle/WeaponSlot" + std::to_string(index), Color(0.0f));
    GameObject* go = &background->gameObject();
    auto* button = go->AddComponent<WeaponSlotButton>();
    button->SetTargetGraphic(background);
    auto* view = go->AddComponent<BattleWeaponUI>();
    auto* slot = go->AddComponent<BattleWeapon>();
    slot->_battleWeaponsUI = view;
    view->weaponButton = button;
    ui::Image* rarity = Plain(b, T(go), "Rarity", "Battle/WeaponSlotFill", Color(1.0f));
    rarity->type = ui::ImageType::Sliced;
    view->_rarityIcon = rarity;
    view->_icon = Plain(b, T(go), "Icon", "Battle/WeaponSlotIcon", Color(1.0f));
    // Bar and count share a parent, so the view can show or hide both through _weaponShow.
    GameObject* show = b.Node(T(go), "Weapon", "Battle/WeaponSlotFill");
    view->_weaponShow = show;
    view->_sliderAmmo = Bar(b, T(show), "Ammo", "Battle/WeaponSlotAmmo", Color(1.0f, 0.84f, 0.3f, 1.0f));
    ui::Text* count = b.Label(T(show), "AmmoCount", "Battle/WeaponSlotAmmoCount", "0", 18.0f);
    count->bold = true;
    view->_sliderAmmoCountTMP = count;
    // The shade and the countdown text also share a node and start switched off, as no reload is
    // running yet.
    GameObject* reload = b.Node(T(go), "Reload", "Battle/WeaponSlotFill");
    ui::Image* reloadImage = Plain(b, T(reload), "Fill", "Battle/WeaponSlotFill", Color(0.0f, 0.0f, 0.0f, 0.6f), "ui_button");
    // A radial fill lets the shade show reload progress as a wedge instead of a plain on and off.
    reloadImage->type = ui::ImageType::Filled;
    reloadImage->fillMethod = ui::FillMethod::Radial360;
    reloadImage->fillOrigin = 2;
    view->_reloadImage = reloadImage;
    ui::Text* seconds = b.Label(T(reload), "Seconds", "Battle/WeaponSlotReloadText", "0.0", 24.0f);
    seconds->bold = true;
    view->_reloadTMP = seconds;
    reload->SetActive(false);
    view->_reloadTimerShow = reload;
    // The long press gauge follows the same pattern: a parent to switch, hidden at first.
    GameObject* press = b.Node(T(go), "LongPress", "Battle/WeaponSlotFill");
    view->_sliderLongPress = Bar(b, T(press), "Gauge", "Battle/WeaponSlotLongPress", Color(0.35f, 0.8f, 1.0f, 1.0f));
    press->SetActive(false);
    view->_longPressShow = press;
    return slot;
}

// Composes a flat ring out of boxes, 28 for each radius, with optional diamond spikes around it.
// The largest radius must come first in the list, because the spikes are placed from the front
// element.
engine::MeshRef Ring(const char* name, const std::vector<float>& radii, int spikes, Color color) {
    std::vector<engine::Mesh::Part> parts;
    constexpr int Segments = 28;
    for (float radius : radii) {
        // One segment's share of the circumference plus 8% overlap, which closes the gaps between
        // straight boxes on a curve. Radius 0.7 gives 4.398 / 28 = 0.157, times 1.08 = 0.170.
        float length = 6.2831853f * radius / float(Segments) * 1.08f;
        for (int i = 0; i < Segments; ++i) {
            float a = 6.2831853f * float(i) / float(Segments);
            // The matrices apply in reverse order of the calls: the box is scaled, pushed out
            // along z, then swung around y to its place. Swapping the calls would distort or
            // misplace it.
            glm::mat4 m = glm::rotate(glm::mat4(1.0f), a, glm::vec3(0, 1, 0));
            m = glm::translate(m, {0.0f, 0.0f, radius});
            m = glm::scale(m, {length, 0.02f, 0.09f});
            parts.push_back({engine::PrimitiveType::Box, m, color});
        }
    }
    // With no radii the spikes, if requested, gather around the centre.
    float outer = radii.empty() ? 0.0f : radii.front();
    for (int i = 0; i < spikes; ++i) {
        // The half step puts spikes between the axes: four of them land at 45, 135, 225 and 315
        // degrees.
        float a = 6.2831853f * (float(i) + 0.5f) / float(spikes);
        glm::mat4 m = glm::rotate(glm::mat4(1.0f), a, glm::vec3(0, 1, 0));
        // Turned by 45 degrees, a 0.2 square reaches about 0.14 from its centre to a corner. At
        // 0.18 beyond the radius, its inner tip ends about 0.04 from the ring's middle line, which
        // just meets the band of half width 0.045.
        m = glm::translate(m, {0.0f, 0.0f, outer + 0.18f});
        m = glm::rotate(m, glm::radians(45.0f), glm::vec3(0, 1, 0));
        m = glm::scale(m, {0.2f, 0.02f, 0.2f});
        parts.push_back({engine::PrimitiveType::Box, m, color});
    }
    return engine::Mesh::Compose(name, parts);
}

// Unlit keeps a marker's colour the same in bright and dark places.
engine::MaterialRef Unlit(Color color, engine::BlendMode blend = engine::BlendMode::Opaque) {
    auto m = engine::MakeMaterial(color, blend);
    m->unlit = true;
    return m;
}

// The line and the glow hang side by side under the drawer, so turning the rotator moves the line
// and leaves the glow alone.
void RangeRing(engine::Scene& scene, RangeDrawer& drawer) {
    GameObject* rotator = scene.CreateGameObject("Rotator", &drawer.transform());
    auto* line = rotator->AddComponent<engine::LineRenderer>();
    // Points are local to the rotator, so the ring follows when it moves or turns.
    line->useWorldSpace = false;
    line->SetWidth(0.06f, 0.06f);
    RangeDrawer::SetColorGradient(*line, engine::Colors::White, engine::Colors::White);
    line->SetEnabled(false);
    GameObject* glowObject = scene.CreateGameObject("Glow", &drawer.transform());
    glowObject->transform().SetLocalPosition({0.0f, 0.06f, 0.0f});
    auto* glow = glowObject->AddComponent<engine::ParticleSystem>();
    // A single flash on demand: no steady emission, one particle at time 0, no speed, and a
    // lifetime equal to the 0.4 s duration. Without looping it ends by itself.
    glow->playOnAwake = false;
    glow->looping = false;
    glow->duration = 0.4f;
    glow->rateOverTime = 0.0f;
    glow->bursts.push_back({0.0f, 1});
    glow->startLifetime = engine::FloatRange(0.4f);
    glow->startSpeed = engine::FloatRange(0.0f);
    glow->startColor = engine::Gradient(Color(1.0f, 1.0f, 1.0f, 0.35f));
    glow->useColorOverLifetime = true;
    // Fades the particle out over its life so the flash does not end abruptly.
    glow->colorOverLifetime = engine::Gradient(Color(1.0f, 1.0f, 1.0f, 1.0f), Color(1.0f, 1.0f, 1.0f, 0.0f));
    glow->shape = engine::EmitShape::Point;
    drawer._lineRenderer = line;
    drawer._rotator = rotator;
    drawer._glowParticle = glow;
}

}  // namespace

// Makes a white and a red mesh of the same shape for each of three target kinds, so changing
// colour is a mesh swap that leaves the outline unchanged. Elite adds four spikes, boss a second
// inner ring.
void PlayerBattleObjects::BuildAimCircle(engine::Scene& scene, AimCircle& circle) {
    const Color white(1.0f), red(0.95f, 0.15f, 0.12f, 1.0f);
    circle._whiteAimNormal = Ring("AimNormalWhite", {0.7f}, 0, white);
    circle._redAimNormal = Ring("AimNormalRed", {0.7f}, 0, red);
    circle._whiteAimElite = Ring("AimEliteWhite", {0.9f}, 4, white);
    circle._redAimElite = Ring("AimEliteRed", {0.9f}, 4, red);
    circle._whiteAimBoss = Ring("AimBossWhite", {1.4f, 1.2f}, 0, white);
    circle._redAimBoss = Ring("AimBossRed", {1.4f, 1.2f}, 0, red);
    GameObject* ring = scene.CreateGameObject("Ring", &circle.transform());
    // The ring sits at 0.04 and the disc at 0.03, both lifted off the ground plane, so that
    // overlapping flat surfaces do not flicker.
    ring->transform().SetLocalPosition({0.0f, 0.04f, 0.0f});
    // The colour is carried by the mesh parts, which lets one white material serve both the white
    // and the red versions.
    auto* ringRenderer = ring->AddComponent<engine::MeshRenderer>(circle._whiteAimNormal, Unlit(white));
    ringRenderer->SetCastShadows(false);
    ringRenderer->SetEnabled(false);
    GameObject* quad = scene.CreateGameObject("Quad", &circle.transform());
    quad->transform().SetLocalPosition({0.0f, 0.03f, 0.0f});
    engine::Mesh::Part disc{engine::PrimitiveType::Cylinder, glm::scale(glm::mat4(1.0f), {1.4f, 0.005f, 1.4f}), white};
    auto* quadRenderer = quad->AddComponent<engine::MeshRenderer>(engine::Mesh::Compose("AimDisc", {disc}),
                                                                  Unlit(Color(1.0f, 1.0f, 1.0f, 0.15f), engine::BlendMode::Transparent));
    quadRenderer->SetCastShadows(false);
    quadRenderer->SetEnabled(false);
    circle._meshFilter = ring;
    circle._meshRenderer = ringRenderer;
    circle._meshRendererQuad = quadRenderer;
}

// gameRoot must not be null. A null controls pointer leaves the joystick unwired, and a null
// canvas root leaves out the damage flash.
PlayerBattleRefs PlayerBattleObjects::Build(engine::Scene& scene, Transform* gameRoot, const BattleCanvas& canvas,
                                            TouchControls* controls, Icons* icons, const std::filesystem::path& dataDir) {
    PlayerBattleRefs refs;
    json styles = ReadStyles(dataDir / "screens.json");
    // Sprites already in the shared atlas are kept, so building a second battle does not generate
    // them again. This has to come before any widget is made, since images look their sprites up
    // on creation.
    if (auto it = styles.find("Battle/Sprites"); it != styles.end() && it->is_array())
        for (const json& sprite : *it)
            if (sprite.is_object() && !ui::SpriteAtlas::Shared().Find(sprite.value("name", std::string())))
                ui::SpriteGenerator::Generate(sprite, ui::SpriteAtlas::Shared(), dataDir.string());
    UIBuilder b(scene, styles);

    Joystick(b, scene, canvas.controls, controls);

    // The flash lies under the controls so it never takes a tap.
    Transform* canvasRoot = canvas.canvas ? &canvas.canvas->transform() : nullptr;
    // Stays null without a canvas root, and the gun panel then receives null.
    ScreenDamageIndicator* indicator = nullptr;
    if (canvasRoot) {
        GameObject* holder = b.Node(canvasRoot, "DamageIndicator", "Battle/DamageFlash");
        holder->transform().SetSiblingIndex(0);
        indicator = holder->AddComponent<ScreenDamageIndicator>();
        ui::Image* flash = Plain(b, T(holder), "Flash", "Battle/DamageFlash", Color(1.0f, 0.0f, 0.0f, 0.3f));
        // The image alone is switched off; its holder stays active together with the indicator
        // component.
        flash->gameObject().SetActive(false);
        indicator->_damageIndication = flash;
    }

    // An existing child named Battle is reused instead of adding a second one. If several carry
    // the name, the last one is taken.
    GameObject* battle = nullptr;
    for (Transform* child : gameRoot->Children())
        if (child->gameObject().Name() == "Battle") battle = &child->gameObject();
    if (!battle) battle = scene.CreateGameObject("Battle", gameRoot);
    refs.battle = battle;
    GameObject* circleObject = scene.CreateGameObject("AimCircle", T(battle));
    refs.aimCircle = circleObject->AddComponent<AimCircle>();
    BuildAimCircle(scene, *refs.aimCircle);
    GameObject* ringObject = scene.CreateGameObject("RangeDrawer", T(battle));
    refs.rangeDrawer = ringObject->AddComponent<RangeDrawer>();
    RangeRing(scene, *refs.rangeDrawer);

    if (canvas.weaponSlots) {
        GameObject* slots = &canvas.weaponSlots->gameObject();
        auto* panel = slots->AddComponent<BattleGunPanel>();
        // Slots are added in index order, so a position in the list matches the number in the
        // slot's name and style.
        for (int i = 0; i < BattleGunPanel::MaxSlots; ++i) panel->_battleWeapon.emplace_back(Slot(b, T(slots), i));
        // An outline of four bars around the selected slot.
        ui::Image* frame = Plain(b, T(slots), "Frame", "Battle/WeaponSlotFrame", Color(0.0f));
        const Color gold(1.0f, 0.85f, 0.25f, 1.0f);
        // Each pair holds a bar's lower and upper anchors; the first two bars run horizontally,
        // the last two vertically. The first, (0, 1) to (1, 1), spans the full width along one
        // edge.
        const glm::vec2 edges[4][2] = {{{0, 1}, {1, 1}}, {{0, 0}, {1, 0}}, {{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}};
        for (int e = 0; e < 4; ++e) {
            ui::Image* bar = Plain(b, T(frame), "Edge", {}, gold);
            ui::RectTransform* r = UIBuilder::RectOf(&bar->gameObject());
            r->SetAnchors(edges[e][0], edges[e][1]);
            // The two anchors differ for all four bars, so the pivot is their midpoint, such as
            // (0.5, 1) for the first. That keeps the thickness inside the frame's edge.
            r->SetPivot(edges[e][0] == edges[e][1] ? edges[e][0] : (edges[e][0] + edges[e][1]) * 0.5f);
            // Zero along the bar's length means exactly the anchored span; 5 is the thickness
            // across it.
            r->SetSizeDelta(e < 2 ? glm::vec2(0.0f, 5.0f) : glm::vec2(5.0f, 0.0f));
            r->SetAnchoredPosition(glm::vec2(0.0f));
        }
        panel->_frame = frame;
        panel->_rangeDrawer = refs.rangeDrawer;
        panel->_screenDamageIndicator = indicator;
        panel->_weaponPrefabs = std::make_shared<WeaponPrefabs>(WeaponPrefabs::LoadFile((dataDir / "weapon_prefabs.json").string()));
        panel->_icons = icons;
        // The cells were built with placeholder values, such as a full ammo bar and a count of 0,
        // so each view goes through HideCell before the panel is handed out.
        for (int i = 0; i < BattleGunPanel::MaxSlots; ++i)
            if (BattleWeapon* slot = panel->Slot(i))
                if (BattleWeaponUI* view = slot->BattleWeaponsUI()) view->HideCell(icons);
        refs.gunPanel = panel;
    } else {
        engine::Log::Error("PlayerBattleObjects: the battle canvas has no WeaponSlots node; the gun panel is missing.");
    }

    // The rig profiles of every character kind; the enemies read the same table.
    engine::RigProfile::LoadAll((dataDir / "rig.json").string());  // logs what it cannot read
    // No character is created here. The template is registered with the assets it will need, after
    // the rig profiles have been loaded.
    PlayerCharacterAssets assets;
    assets.animators = BattleAnimators::Current;
    assets.icons = icons;
    PlayerCharacterTemplate::Register(assets);
    return refs;
}
