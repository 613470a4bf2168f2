/*
 * Turns a JSON file into loot box settings by starting from the struct's defaults and overwriting
 * the members that the file gives in a usable form. Load reads the document and walks its groups
 * through a small reader that carries the file name for its messages. A bad value costs just that
 * member, while an unreadable file or a root that is not an object returns the defaults whole.
 * Range checks run last, on the merged result.
 */
#include "ScriptableObject/LootBoxSettings.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

namespace {
using nlohmann::json;

struct Reader {
    std::string file;
    void Wrong(const std::string& member) const {
        engine::Log::Error("LootBoxSettings: {0} member \"{1}\" is missing or of the wrong type; the default is kept.", file,
                           member);
    }
    // An absent key returns without a message, so a partial file is fine; a key that is present
    // with another type is reported. Fractions pass the number test, so 12.7 read into an int
    // member gives 12.
    template <class T>
    void Number(const json& j, const char* key, T& out, const std::string& where) const {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_number()) return Wrong(where + key);
        out = it->get<T>();
    }
    void Vec3(const json& j, const char* key, glm::vec3& out, const std::string& where) const {
        auto it = j.find(key);
        if (it == j.end()) return;
        // The order matters: || stops at the first failure, so the elements are indexed after the
        // value is known to be an array of three. The vector is written whole or not at all.
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number())
            return Wrong(where + key);
        out = glm::vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
    }
    void Colour(const json& j, const char* key, engine::Color& out, const std::string& where) const {
        auto it = j.find(key);
        if (it == j.end()) return;
        // A value that is not a string and a string that does not parse both end as nullopt, so
        // one check reports either case.
        std::optional<engine::Color> c = it->is_string() ? engine::ParseHexColor(it->get<std::string>()) : std::nullopt;
        if (!c) return Wrong(where + key);
        out = *c;
    }
    const json& Object(const json& j, const char* key) const {
        // Static because a reference to it is returned. Lookups in the empty object find nothing,
        // so callers keep their defaults without testing whether the group exists.
        static const json empty = json::object();
        auto it = j.find(key);
        if (it == j.end()) return empty;
        if (!it->is_object()) {
            Wrong(key);
            return empty;
        }
        return *it;
    }
    void Effect(const json& root, const char* key, LootBoxEffectSettings& e) const {
        const json& j = Object(root, key);
        std::string w = std::string(key) + ".";
        // Both keys write the same field and "count" is read second, so {"burst": 30, "count": 5}
        // gives 5 and "burst" alone gives 30.
        Number(j, "burst", e.count, w);
        Number(j, "count", e.count, w);
        Number(j, "lifetime", e.lifetime, w);
        Number(j, "size", e.size, w);
        Number(j, "speed", e.speed, w);
        Number(j, "gravity", e.gravity, w);
        Number(j, "alpha", e.alpha, w);
        Number(j, "spin", e.spin, w);
        Number(j, "seed", e.seed, w);
        Colour(j, "color", e.color, w);
        Vec3(j, "position", e.position, w);
    }
};
}  // namespace

LootBoxSettings LootBoxSettings::Load(const std::filesystem::path& path) {
    LootBoxSettings s;
    std::string error;
    const std::optional<json> read = engine::JsonReader::ReadFile(path, error);
    if (!read || !read->is_object()) {
        engine::Log::Error("LootBoxSettings: {0} The loot box uses its built-in look.",
                           read ? path.string() + " is not a JSON object." : error);
        return s;
    }
    // The group references below point into this document, so it has to outlive the reads.
    const json& root = *read;
    Reader r{path.string()};
    r.Vec3(root, "position", s.position, "");
    r.Number(root, "layer", s.layer, "");
    const json& cam = r.Object(root, "camera");
    r.Number(cam, "width", s.cameraWidth, "camera.");
    r.Number(cam, "height", s.cameraHeight, "camera.");
    r.Number(cam, "fieldOfView", s.fieldOfView, "camera.");
    r.Number(cam, "distance", s.cameraDistance, "camera.");
    r.Number(cam, "above", s.cameraHeightAbove, "camera.");
    r.Vec3(cam, "lookAt", s.lookAt, "camera.");
    r.Colour(cam, "background", s.background, "camera.");
    const json& body = r.Object(root, "body");
    r.Vec3(body, "size", s.bodySize, "body.");
    r.Colour(body, "color", s.bodyColor, "body.");
    r.Colour(body, "bandColor", s.bandColor, "body.");
    const json& lid = r.Object(root, "lid");
    r.Vec3(lid, "size", s.lidSize, "lid.");
    r.Colour(lid, "color", s.lidColor, "lid.");
    r.Effect(root, "glowRays", s.glowRays);
    r.Effect(root, "drop", s.drop);
    r.Effect(root, "lightRays", s.lightRays);
    r.Effect(root, "lightRaysGlow", s.lightRaysGlow);
    // Checked after the read, so the file's value is what gets judged: 31 stays, 32 becomes 20.
    if (s.layer < 0 || s.layer > 31) {
        engine::Log::Error("LootBoxSettings: {0} layer {1} is not a layer; 20 is used.", path.string(), s.layer);
        s.layer = 20;
    }
    // One bad side resets both, so 8x1024 becomes 540x540 and not 540x1024.
    if (s.cameraWidth < 16 || s.cameraWidth > 4096 || s.cameraHeight < 16 || s.cameraHeight > 4096) {
        engine::Log::Error("LootBoxSettings: {0} camera size {1}x{2} is out of range; 540x540 is used.", path.string(),
                           s.cameraWidth, s.cameraHeight);
        s.cameraWidth = s.cameraHeight = 540;
    }
    return s;
}
