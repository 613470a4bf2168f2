/*
 * Sets up the rate prompt's popup template and the lobby's moving road from JSON files in a data
 * directory. BuildPeriphery is the way in: it registers the templates, builds the road switched
 * off, subscribes a per-frame check that switches it with the game mode, and last gives the RateUs
 * component its store page. The styles read from screens.json are kept here and also passed to
 * RegisterOfferTemplates, so both sets of builders share one table. A file that cannot be read or
 * is not a JSON object is logged and treated as empty, and the setup goes on.
 */
#include "UI/PeripheryScreens.h"

#include <fstream>
#include <memory>

#include "GameManager.h"
#include "Lobby/InfiniteRoad.h"
#include "UI/OfferScreens.h"
#include "UI/RateUs.h"
#include "UI/RateUsPanel.h"
#include "UI/UIBuilder.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Observable.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using engine::GameObject;
using engine::Scene;
using engine::Transform;
using nlohmann::json;
namespace ui = engine::ui;

namespace {
// This is a separate pointer from the one behind the function of the same name in
// OfferScreens.cpp; RegisterPeripheryTemplates points both at the same table.
std::shared_ptr<const json>& Styles() {
    static std::shared_ptr<const json> styles = std::make_shared<json>(json::object());
    return styles;
}

Transform* T(GameObject* o) { return &o->transform(); }
Transform* T(engine::Component* c) { return &c->gameObject().transform(); }

json ReadObject(const std::filesystem::path& path) {
    std::string error;
    std::optional<json> data = engine::JsonReader::ReadFile(path, error);
    // Two failures meet here: the file could not be read or parsed, where the reader supplies the
    // error text, or it holds valid JSON of another kind, such as a list. Returning an object in
    // both cases lets callers use find and contains freely.
    if (!data || !data->is_object()) {
        engine::Log::Error("PeripheryScreens: {0} Its defaults apply.", data ? path.string() + " is not a JSON object." : error);
        return json::object();
    }
    return std::move(*data);
}

GameObject* BuildRateUsPopup(Scene& scene, Transform* parent) {
    // Holds its own reference to the table so that it outlives the builder working from it.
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
    // Names count from 1: i = 0 makes "Star1" with the style "RateUs/Star1", and the last is
    // "Star5". Every star has a style key of its own, so each can be placed separately.
    for (int i = 0; i < 5; ++i) {
        ui::Image* star = b.Image(T(stars), "Star" + std::to_string(i + 1), "RateUs/Star" + std::to_string(i + 1),
                                  engine::Color(1.0f, 0.76f, 0.03f, 1.0f));
        // The stars are just decoration and must not take taps; the answer comes from the two
        // buttons.
        star->raycastTarget = false;
    }
    // The buttons are stored without listeners; RateUs::ShowPanel attaches them when the popup is
    // created.
    auto* rate = root->AddComponent<RateUsPanel>();
    rate->notMuchButton = b.Button(p, "NotMuchButton", "RateUs/NotMuchButton", engine::Color(0.45f, 0.45f, 0.48f, 1.0f));
    rate->loveItButton = b.Button(p, "LoveItButton", "RateUs/LoveItButton", engine::Color(1.0f, 0.7f, 0.0f, 1.0f));
    return root;
}

// Returns false when the key is missing, the value is not a list of exactly three items, or an
// item is not a number. For an optional member, callers test contains first, so that absence is
// not taken for an error.
bool ReadVec3(const json& data, const char* key, glm::vec3& out) {
    auto it = data.find(key);
    if (it == data.end() || !it->is_array() || it->size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!(*it)[i].is_number()) return false;
        out[i] = (*it)[i].get<float>();
    }
    return true;
}

// One box of a road piece. BuildRoad drops an entry without a size, while pos and color may be
// left out and then mean the piece's origin and white.
struct RoadPart {
    std::string name;
    glm::vec3 size{1.0f}, pos{0.0f}, color{1.0f};
    bool glow = false;
};

// The road from data/road.json; a wrong-typed member is logged and keeps its default.
InfiniteRoad* BuildRoad(Scene& scene, Transform* root, const std::filesystem::path& file) {
    json data = ReadObject(file);
    const std::string where = file.string();
    glm::vec3 position(0.0f, 1.5f, -16.0f);  // level with the lobby stage's floor
    if (data.contains("position") && !ReadVec3(data, "position", position))
        engine::Log::Error("PeripheryScreens: {0}: \"position\" is not three numbers; (0, 1.5, -16) is used.", where);
    float speed = 5.0f;
    // An absent speed quietly keeps 5; a value of the wrong type is what gets logged.
    if (auto it = data.find("speed"); it != data.end()) {
        if (it->is_number()) speed = it->get<float>();
        else engine::Log::Error("PeripheryScreens: {0}: \"speed\" is not a number; 5 is used.", where);
    }
    // Each number is the z offset of one road piece, so the length of the list sets how many
    // pieces are made. Without a usable list the road is still built, but has no pieces.
    std::vector<float> pieces;
    if (auto it = data.find("pieces"); it != data.end() && it->is_array()) {
        for (const json& z : *it)
            if (z.is_number()) pieces.push_back(z.get<float>());
            else engine::Log::Error("PeripheryScreens: {0}: a \"pieces\" entry is not a number; it is skipped.", where);
    } else {
        engine::Log::Error("PeripheryScreens: {0}: \"pieces\" is not a list of numbers.", where);
    }
    std::vector<RoadPart> parts;
    if (auto it = data.find("parts"); it != data.end() && it->is_array()) {
        for (const json& p : *it) {
            RoadPart part;
            // The order matters: the object check guards the lookups after it. Size is required,
            // while pos and color are checked just when present.
            if (!p.is_object() || !ReadVec3(p, "size", part.size) || (p.contains("pos") && !ReadVec3(p, "pos", part.pos)) ||
                (p.contains("color") && !ReadVec3(p, "color", part.color))) {
                engine::Log::Error("PeripheryScreens: {0}: a \"parts\" entry is not a box (size, pos, color); it is skipped.", where);
                continue;
            }
            part.name = p.value("name", std::string("Part"));
            if (auto g = p.find("glow"); g != p.end() && g->is_boolean()) part.glow = g->get<bool>();
            parts.push_back(std::move(part));
        }
    }

    GameObject* roadObject = scene.CreateGameObject("LobbyRoad", root);
    roadObject->transform().SetPosition(position);
    auto* road = roadObject->AddComponent<InfiniteRoad>();
    road->_movementSpeed = speed;
    // One material is made per part and shared by all pieces: 4 pieces of 3 parts give 12 boxes
    // but 3 materials. The list must keep the order and length of parts, because both are indexed
    // by k below.
    std::vector<engine::MaterialRef> materials;
    for (const RoadPart& part : parts) {
        engine::MaterialRef m = engine::MakeMaterial(engine::Color(part.color.x, part.color.y, part.color.z, 1.0f));
        m->name = "Road" + part.name;
        // A glowing part emits its own colour and is unlit, so scene lighting does not change its
        // look.
        if (part.glow) {
            m->emission = engine::Color(part.color.x, part.color.y, part.color.z, 1.0f);
            m->unlit = true;
        }
        materials.push_back(m);
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        GameObject* piece = scene.CreateGameObject("Piece" + std::to_string(i), &roadObject->transform());
        piece->transform().SetLocalPosition({0.0f, 0.0f, pieces[i]});
        for (size_t k = 0; k < parts.size(); ++k) {
            GameObject* box = scene.CreateGameObject(parts[k].name, &piece->transform());
            box->transform().SetLocalPosition(parts[k].pos);
            // The size goes on the box and not on the piece, so it does not stretch the offsets of
            // the other parts.
            box->transform().SetLocalScale(parts[k].size);
            box->AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(engine::PrimitiveType::Box), materials[k]);
        }
        road->_roadObjects.emplace_back(piece);
    }
    // Init comes last, once the speed and the full list of pieces are in place.
    road->Init();
    return road;
}
}  // namespace

void RegisterPeripheryTemplates(const std::filesystem::path& dataDir) {
    // An empty directory skips the read, so no error is logged and the builders work from an empty
    // table.
    auto styles = std::make_shared<json>(dataDir.empty() ? json::object() : ReadObject(dataDir / "screens.json"));
    Styles() = styles;
    Scene::RegisterTemplate("Popup/RateUs", BuildRateUsPopup);
    RegisterOfferTemplates(styles);
}

void BuildPeriphery(Scene& scene, Transform* root, const std::filesystem::path& dataDir, const GameCanvases& canvases,
                    GameManager& gm) {
    (void)canvases;
    RegisterPeripheryTemplates(dataDir);
    // The road runs only in the lobby; in battle its object is off.
    InfiniteRoad* road = BuildRoad(scene, root, dataDir / "road.json");
    // The road starts off and stays so until the first update below has looked at the game mode.
    road->gameObject().SetActive(false);
    engine::Handle<InfiniteRoad> roadHandle(road);
    // Starts at -1 so that the first update counts as a change, provided no mode has that value.
    // It is shared because the lambda captures by copy and still has to write to it.
    auto lastMode = std::make_shared<int>(-1);
    // This check must keep running while the road's object is off, since it is what switches the
    // road back on.
    engine::Observable::EveryUpdate()
        .Subscribe([roadHandle, lastMode](int64_t) {
            InfiniteRoad* r = roadHandle.Get();
            int mode = int(GameManager::GameMode);
            // An unchanged mode returns early, so the road is switched once per change and not
            // every frame. The handle is checked because the road may be gone.
            if (!r || mode == *lastMode) return;
            *lastMode = mode;
            bool lobby = GameManager::GameMode == ::GameMode::Lobby;
            r->gameObject().SetActive(lobby);
            r->Working(lobby);
        })
        .AddTo(*road);
    json settings = ReadObject(dataDir / "settings.json");
    // If there is no usable entry, StorePage keeps the value it had; while it is empty,
    // RateUs::StoreAddress returns an empty address.
    if (RateUs* rateUs = gm._rateUs) {
        auto page = settings.find("storePage");
        if (page != settings.end() && page->is_string()) rateUs->StorePage = page->get<std::string>();
        else engine::Log::Error("PeripheryScreens: settings.json has no string \"storePage\"; love-it opens no page.");
    }
}
