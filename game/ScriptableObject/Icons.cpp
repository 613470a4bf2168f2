/*
 * Turns icon data into sprites, meshes and colours and answers lookups by item type, skin and
 * rarity. Load fills the member lists from JSON, and Init then maps each item type to its list.
 * Public item lookups first sort the type into armour or weapon, then go through the matching map,
 * and clamp the skin number into the list. Armour entries carry a sprite and a mesh, weapon
 * entries a sprite alone. Failed lookups log an error and return null, a clear colour or 0, so
 * callers must be ready for these.
 */
#include "ScriptableObject/Icons.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include <glm/gtc/matrix_transform.hpp>

#include "ScriptableObject/ClampedIndex.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/SpriteGenerator.h"

namespace {
// Returns a pointer into the list itself, valid only until the list changes; the callers here copy
// the element at once. The empty case is caught first because ClampedIndex needs at least one
// element: with size 0 it would compute size - 1 and wrap around.
template <class T>
const T* Clamped(const std::vector<T>& list, long long index, const char* method, const char* listName) {
    if (list.empty()) {
        engine::Log::Error("Icons.{0}: the list {1} is empty.", method, listName);
        return nullptr;
    }
    return &list[ClampedIndex(index, list.size())];
}
}  // namespace

// Replaces both lists as a whole. A later Load replaces them again, with empty lists if the data
// has no rarity colours.
void Icons::SetRarityColors(std::vector<engine::Color> normal, std::vector<engine::Color> bright) {
    _rarityColors = std::move(normal);
    _rarityColorsBright = std::move(bright);
}

// The maps hold the addresses of the member lists, not copies, so they still fit after Load gives
// a list new content. Until this has run, every skin lookup finds no entry and ends in the error
// path.
void Icons::Init() {
    skinPartsDictionary = {{ItemType::Head, &skinHead},     {ItemType::Torso, &skinTorso}, {ItemType::Legs, &skinLegs},
                           {ItemType::Gloves, &skinGloves}, {ItemType::Vest, &skinVest},   {ItemType::Boots, &skinBoots}};
    weaponSkinsDictionary = {{ItemType::Pistol, &skinPistols},
                             {ItemType::Shotgun, &skinShotguns},
                             {ItemType::Rifle, &skinRifles},
                             {ItemType::Grenade, &skinGrenades}};
}

Icons::SpriteRef Icons::GetCollectibleSprite(CollectibleType type) const {
    auto* s = Clamped(collectibleSprite, int(type), "GetCollectibleSprite", "collectibleSprite");
    return s ? *s : nullptr;
}

Icons::SpriteRef Icons::GetRaritySprite(Rarity r) const {
    auto* s = Clamped(rarity, int(r), "GetRaritySprite", "rarity");
    return s ? *s : nullptr;
}

Icons::SpriteRef Icons::GetRarityBattleSprite(Rarity r) const {
    auto* s = Clamped(rarityBattle, int(r), "GetRarityBattleSprite", "rarityBattle");
    return s ? *s : nullptr;
}

engine::Color Icons::GetRarityColor(Rarity r) const {
    auto* c = Clamped(_rarityColors, int(r), "GetRarityColor", "_rarityColors");
    return c ? *c : engine::Colors::Clear;
}

engine::Color Icons::GetRarityColorBright(Rarity r) const {
    auto* c = Clamped(_rarityColorsBright, int(r), "GetRarityColorBright", "_rarityColorsBright");
    return c ? *c : engine::Colors::Clear;
}

namespace {
// Both tests rely on the numeric order of ItemType: armour types must stay together from Head to
// Boots, and weapon types from Pistol to Grenade. A type added inside a range also needs an entry
// in the maps filled by Init.
bool IsArmour(ItemType t) { return int(t) >= int(ItemType::Head) && int(t) <= int(ItemType::Boots); }
bool IsWeapon(ItemType t) { return int(t) >= int(ItemType::Pistol) && int(t) <= int(ItemType::Grenade); }
}  // namespace

Icons::SpriteRef Icons::GetItemSprite(ItemType type, int skinId) const {
    if (IsArmour(type)) return GetSkinSprite(type, skinId);
    if (IsWeapon(type)) return GetWeaponSprite(type, skinId);
    engine::Log::Error("Icons.GetItemSprite: Unsupported ItemType {0}", ToString(type));
    return nullptr;
}

// Weapons have no mesh list, so a weapon type ends in the error here although GetItemSprite
// accepts it.
engine::MeshRef Icons::GetItemMesh(ItemType type, int skinId) const {
    if (IsArmour(type)) return GetSkinMesh(type, skinId);
    engine::Log::Error("Icons.GetItemMesh: Unsupported ItemType {0}", ToString(type));
    return nullptr;
}

// The result is the number of skins, one more than the last index: a list of four skins gives 4,
// while its entries are 0 to 3.
int Icons::GetMaxSkinIdByType(ItemType type) const {
    if (IsArmour(type)) return GetSkinMaxId(type);
    if (IsWeapon(type)) return GetWeaponMaxId(type);
    engine::Log::Error("Icons.GetMaxSkinIdByType: Unsupported ItemType {0}", ToString(type));
    return 0;
}

// The tag arrays are indexed by the enum values, so their order must match the enums. A rarity
// value of 7 is clamped to 4 and reads "[Legendary]".
std::string Icons::GetItemRarityAndName(Rarity r, ItemType type) const {
    return _rarityTags[ClampedIndex(int(r), _rarityTags.size())] + " " +
           _itemTypeTags[ClampedIndex(int(type), _itemTypeTags.size())];
}

// The caller passes its own name so that the log shows which lookup failed. In a list of four
// skins, skinId 9 gives the entry at 3 and skinId -1 the entry at 0. The pointer leads into the
// member list and must not be kept across a Load.
const SkinPart* Icons::GetSkinPart(const char* method, ItemType type, int skinId) const {
    auto it = skinPartsDictionary.find(type);
    if (it == skinPartsDictionary.end()) {
        engine::Log::Error("Icons.{0}: No skin data found for ItemType {1}", method, ToString(type));
        return nullptr;
    }
    if (it->second->empty()) {
        engine::Log::Error("Icons.{0}: the skin list of ItemType {1} is empty.", method, ToString(type));
        return nullptr;
    }
    return &(*it->second)[ClampedIndex(skinId, it->second->size())];
}

Icons::SpriteRef Icons::GetSkinSprite(ItemType type, int skinId) const {
    const SkinPart* part = GetSkinPart("GetSkinSprite", type, skinId);
    return part ? part->sprite : nullptr;
}

engine::MeshRef Icons::GetSkinMesh(ItemType type, int skinId) const {
    const SkinPart* part = GetSkinPart("GetSkinMesh", type, skinId);
    return part ? part->mesh : nullptr;
}

// An empty list is no error here and gives 0; only a type without a map entry is logged.
int Icons::GetSkinMaxId(ItemType type) const {
    auto it = skinPartsDictionary.find(type);
    if (it == skinPartsDictionary.end()) {
        engine::Log::Error("Icons.GetSkinMaxId: No skin data found for ItemType {0}", ToString(type));
        return 0;
    }
    return int(it->second->size());
}

Icons::SpriteRef Icons::GetWeaponSprite(ItemType type, int skinId) const {
    auto it = weaponSkinsDictionary.find(type);
    if (it == weaponSkinsDictionary.end()) {
        engine::Log::Error("Icons.GetWeaponSprite: No weapon skin data found for ItemType {0}", ToString(type));
        return nullptr;
    }
    if (it->second->empty()) {
        engine::Log::Error("Icons.GetWeaponSprite: the weapon skin list of ItemType {0} is empty.", ToString(type));
        return nullptr;
    }
    return (*it->second)[ClampedIndex(skinId, it->second->size())];
}

int Icons::GetWeaponMaxId(ItemType type) const {
    auto it = weaponSkinsDictionary.find(type);
    if (it == weaponSkinsDictionary.end()) {
        engine::Log::Error("Icons.GetWeaponMaxId: No weapon skin data found for ItemType {0}", ToString(type));
        return 0;
    }
    return int(it->second->size());
}

// ---- loading from data ----

namespace {
using nlohmann::json;

// A sprite entry is a generator description, or null for the empty icon.
engine::ui::SpriteRef MakeSprite(const json& e, const std::string& baseDir) {
    if (e.is_null()) return nullptr;
    // A plain string refers to a sprite by its name in the shared atlas, and nothing is generated
    // for it.
    if (e.is_string()) return engine::ui::SpriteAtlas::Shared().Find(e.get<std::string>());
    // Made once a process: a second start of the game finds them in the atlas.
    if (e.is_object() && e.contains("name") && e["name"].is_string())
        if (auto made = engine::ui::SpriteAtlas::Shared().Find(e["name"].get<std::string>())) return made;
    return engine::ui::SpriteGenerator::Generate(e, engine::ui::SpriteAtlas::Shared(), baseDir);
}

// Entries without a sprite are still added as null, because the position in the list is the skin
// number or enum value used by the lookups. A missing key gives an empty list.
std::vector<engine::ui::SpriteRef> SpriteList(const json& data, const char* key, const std::string& baseDir) {
    std::vector<engine::ui::SpriteRef> out;
    if (data.contains(key) && data[key].is_array())
        for (const auto& e : data[key]) out.push_back(MakeSprite(e, baseDir));
    return out;
}

// The fallback covers a missing key or a wrong element count. An element that is not a number
// throws instead, and Load catches it.
glm::vec3 Vec3(const json& e, const char* key, glm::vec3 fallback) {
    if (!e.contains(key) || !e[key].is_array() || e[key].size() != 3) return fallback;
    return {e[key][0].get<float>(), e[key][1].get<float>(), e[key][2].get<float>()};
}

// Builds one mesh from a list of coloured primitives. No list, an empty list or a list without a
// known primitive gives null; a single unknown primitive is logged and skipped while the others
// stay.
engine::MeshRef MakeMesh(const json& e, const std::string& name) {
    if (!e.is_array() || e.empty()) return nullptr;
    std::vector<engine::Mesh::Part> parts;
    for (const auto& p : e) {
        static const std::map<std::string, engine::PrimitiveType> types = {
            {"Box", engine::PrimitiveType::Box},           {"Sphere", engine::PrimitiveType::Sphere},
            {"Capsule", engine::PrimitiveType::Capsule},   {"Cylinder", engine::PrimitiveType::Cylinder},
            {"Cone", engine::PrimitiveType::Cone},         {"Quad", engine::PrimitiveType::Quad}};
        // A part without a type counts as a Box.
        auto t = types.find(p.value("type", std::string("Box")));
        if (t == types.end()) {
            engine::Log::Error("Icons.Load: mesh {0} names an unknown primitive.", name);
            continue;
        }
        engine::Mesh::Part part;
        part.type = t->second;
        // Translation comes first in the product, so a vertex is scaled before it is moved and the
        // position is not scaled. With position x 2 and scale x 3, a vertex at 0.5 lands at 0.5 *
        // 3 + 2 = 3.5; the other order would give 7.5.
        glm::mat4 m = glm::translate(glm::mat4(1.0f), Vec3(p, "position", glm::vec3(0.0f)));
        part.transform = glm::scale(m, Vec3(p, "scale", glm::vec3(1.0f)));
        part.color = engine::ParseHexColor(p.value("color", std::string("#ffffff"))).value_or(engine::Colors::White);
        parts.push_back(part);
    }
    return parts.empty() ? nullptr : engine::Mesh::Compose(name, parts);
}

// An entry that is not an object still adds an empty part, so later skins keep their numbers. The
// index also goes into the mesh name: the first entry of "skinHead" is named "skinHead_0".
std::vector<SkinPart> SkinList(const json& data, const char* key, const std::string& baseDir) {
    std::vector<SkinPart> out;
    if (!data.contains(key) || !data[key].is_array()) return out;
    int i = 0;
    for (const auto& e : data[key]) {
        SkinPart part;
        if (e.is_object()) {
            // A missing field is read as JSON null, which MakeSprite and MakeMesh both turn into a
            // null result.
            part.sprite = MakeSprite(e.value("sprite", json()), baseDir);
            part.mesh = MakeMesh(e.value("mesh", json()), std::string(key) + "_" + std::to_string(i));
        }
        out.push_back(std::move(part));
        ++i;
    }
    return out;
}

// An unreadable colour becomes white and is not dropped, which keeps the following colours at
// their rarity index.
std::vector<engine::Color> ColorList(const json& data, const char* key) {
    std::vector<engine::Color> out;
    if (data.contains(key) && data[key].is_array())
        for (const auto& e : data[key])
            out.push_back(engine::ParseHexColor(e.is_string() ? e.get<std::string>() : "").value_or(engine::Colors::White));
    return out;
}
}  // namespace

// Lists are replaced one after another. If an entry throws, the lists read before it hold the new
// data, while that list and those after it keep their earlier content.
void Icons::Load(const nlohmann::json& data, const std::string& baseDir) {
    if (!data.is_object()) {
        engine::Log::Error("Icons.Load: the data is not an object.");
        return;
    }
    try {
        rarity = SpriteList(data, "rarity", baseDir);
        rarityBattle = SpriteList(data, "rarityBattle", baseDir);
        skinHead = SkinList(data, "skinHead", baseDir);
        skinTorso = SkinList(data, "skinTorso", baseDir);
        skinLegs = SkinList(data, "skinLegs", baseDir);
        skinGloves = SkinList(data, "skinGloves", baseDir);
        skinVest = SkinList(data, "skinVest", baseDir);
        skinBoots = SkinList(data, "skinBoots", baseDir);
        skinPistols = SpriteList(data, "skinPistols", baseDir);
        skinShotguns = SpriteList(data, "skinShotguns", baseDir);
        skinRifles = SpriteList(data, "skinRifles", baseDir);
        skinGrenades = SpriteList(data, "skinGrenades", baseDir);
        collectibleSprite = SpriteList(data, "collectibleSprite", baseDir);
        transparentIcon = MakeSprite(data.value("transparentIcon", json()), baseDir);
        arrowUp = MakeSprite(data.value("arrowUp", json()), baseDir);
        arrowDown = MakeSprite(data.value("arrowDown", json()), baseDir);
        // A missing or unreadable value leaves the colour as it was, so the defaults from the
        // class remain in use.
        auto single = [&](const char* key, engine::Color& c) {
            if (data.contains(key) && data[key].is_string())
                if (auto v = engine::ParseHexColor(data[key].get<std::string>())) c = *v;
        };
        single("greenColor", greenColor);
        single("redColor", redColor);
        single("blueColor", blueColor);
        _rarityColors = ColorList(data, "rarityColors");
        _rarityColorsBright = ColorList(data, "rarityColorsBright");
    } catch (const nlohmann::json::exception& e) {
        engine::Log::Error("Icons.Load: malformed icon data: {0}", e.what());
    }
}

// True means that the file was read as JSON; malformed entries inside it are only logged by Load.
bool Icons::LoadFile(const std::string& path) {
    std::optional<nlohmann::json> data = engine::JsonReader::ReadFile(path);
    if (!data || data->is_null()) {
        engine::Log::Error("Icons.LoadFile: cannot read {0}.", path);
        return false;
    }
    // The folder part of the path becomes the base directory: "data/icons.json" gives "data", and
    // a bare file name gives an empty one.
    size_t slash = path.find_last_of('/');
    Load(*data, slash == std::string::npos ? std::string() : path.substr(0, slash));
    return true;
}
