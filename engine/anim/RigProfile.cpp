/*
 * Keeps one process-wide table of named rig profiles, filled from a JSON file and read by name.
 * LoadAll parses into a local map and moves it into place only after the last profile is read, so
 * a bad file leaves the earlier table as it was. Find looks in that shared table, while Default
 * returns a built-in profile kept apart from it, which works before any load.
 */
#include "engine/anim/RigProfile.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>

namespace engine {
namespace {

std::map<std::string, RigProfile>& Profiles() {
    static std::map<std::string, RigProfile> profiles;
    return profiles;
}

glm::vec3 Vec3(const nlohmann::json& j) { return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()}; }

RigPartStyle Part(const nlohmann::json& j) {
    RigPartStyle p;
    p.size = Vec3(j.at("size"));
    p.pivot = Vec3(j.at("pivot"));
    const auto& c = j.at("color");
    p.color = {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(), c.at(3).get<float>()};
    // Only the mass may be left out; a missing size, pivot or colour component makes at() throw,
    // which LoadAll catches.
    p.mass = j.value("mass", 1.0f);
    return p;
}

}  // namespace

bool RigProfile::LoadAll(const std::string& path) {
    std::string error;
    std::optional<nlohmann::json> read = JsonReader::ReadFile(path, error);
    if (!read) {
        Log::Error("RigProfile.LoadAll: {0}", error);
        return false;
    }
    const nlohmann::json& j = *read;
    std::map<std::string, RigProfile> loaded;
    try {
        std::string layer = j.value("ragdollLayer", std::string("Ragdoll"));
        for (auto& [name, p] : j.at("profiles").items()) {
            RigProfile r;
            r.name = name;
            r.scale = p.value("scale", 1.0f);
            r.body = Part(p.at("body"));
            r.head = Part(p.at("head"));
            r.arm = Part(p.at("arm"));
            r.leg = Part(p.at("leg"));
            r.weaponSocket = Vec3(p.at("weaponSocket"));
            r.ragdollLayer = layer;
            loaded[name] = r;
        }
    } catch (const nlohmann::json::exception& e) {
        Log::Error("RigProfile.LoadAll: \"{0}\" is malformed: {1}", path, e.what());
        return false;
    }
    // The old map's profiles are destroyed here, so pointers that Find gave out earlier do not
    // survive a successful reload.
    Profiles() = std::move(loaded);
    return true;
}

const RigProfile* RigProfile::Find(const std::string& name) {
    auto it = Profiles().find(name);
    return it == Profiles().end() ? nullptr : &it->second;
}

const RigProfile& RigProfile::Default() {
    // The pivots stack: the body's is 0.9 above the feet and the head's 0.6 above that, so 1.5 in
    // all.
    static const RigProfile profile = [] {
        RigProfile r;
        r.name = "default";
        r.body = {{0.5f, 0.6f, 0.28f}, {0, 0.9f, 0}, {0.6f, 0.6f, 0.6f, 1}, 20};
        r.head = {{0.3f, 0.3f, 0.3f}, {0, 0.6f, 0}, {0.9f, 0.8f, 0.7f, 1}, 5};
        r.arm = {{0.14f, 0.62f, 0.14f}, {0.33f, 0.55f, 0}, {0.6f, 0.6f, 0.6f, 1}, 4};
        r.leg = {{0.18f, 0.9f, 0.18f}, {0.13f, 0, 0}, {0.3f, 0.3f, 0.3f, 1}, 8};
        r.weaponSocket = {0, -0.6f, 0.08f};
        return r;
    }();
    return profile;
}

}  // namespace engine
