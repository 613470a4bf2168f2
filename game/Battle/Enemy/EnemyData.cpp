/*
 * Reads enemy tuning from JSON into one process-wide table keyed by type id. Load empties the
 * table down to the default entry, reads the file and hands it to LoadJson, which turns each
 * member of "types" into an EnemyData through FromJson. Parsing starts from a default-built record
 * and overwrites only the fields that pass their checks, so a bad field costs that field and not
 * the entry. Lookups then go through Find, or through Get when a fallback is wanted.
 */
#include "Battle/Enemy/EnemyData.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// Built on the first call with the default entry already in it, so Get works even before a Load.
std::map<std::string, EnemyData>& Table() {
    static std::map<std::string, EnemyData> table = {{EnemyData::DefaultId, EnemyData{}}};
    return table;
}

void Bad(const std::string& source, const std::string& id, const char* field) {
    engine::Log::Error("{0}: enemy type \"{1}\" has a missing or invalid \"{2}\"; its default is used.", source, id,
                       field);
}

// Leaves out untouched unless the value is a finite number of zero or more, which is how the
// caller's default survives. A speed of -1, or "3" in quotes, is logged and stays 3.0. With
// required false a missing field passes silently, but a wrong one is still logged.
void ReadNumber(const nlohmann::json& e, const char* field, float& out, const std::string& source,
                const std::string& id, bool required = true) {
    auto it = e.find(field);
    if (it == e.end()) {
        if (required) Bad(source, id, field);
        return;
    }
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0) {
        Bad(source, id, field);
        return;
    }
    out = it->get<float>();
}

// An empty string counts as invalid, so rig and weapon cannot end up blank.
void ReadString(const nlohmann::json& e, const char* field, std::string& out, const std::string& source,
                const std::string& id) {
    auto it = e.find(field);
    if (it == e.end() || !it->is_string() || it->get<std::string>().empty()) {
        Bad(source, id, field);
        return;
    }
    out = it->get<std::string>();
}

}  // namespace

// Matching is exact and case-sensitive; "boss" gives nullopt while "Boss" parses.
std::optional<EnemyType> EnemyData::ParseType(const std::string& name) {
    static const std::map<std::string, EnemyType> names = {{"Normal", EnemyType::Normal},
                                                           {"NormalMelee", EnemyType::NormalMelee},
                                                           {"Fat", EnemyType::Fat},
                                                           {"Elite", EnemyType::Elite},
                                                           {"Boss", EnemyType::Boss}};
    auto it = names.find(name);
    if (it == names.end()) return std::nullopt;
    return it->second;
}

// Other states, such as Chase, are refused by name even though EnemyState has them.
std::optional<EnemyState> EnemyData::ParseState(const std::string& name) {
    if (name == "Idle") return EnemyState::Idle;
    if (name == "Patrol") return EnemyState::Patrol;
    return std::nullopt;
}

EnemyData EnemyData::FromJson(const std::string& id, const nlohmann::json& e, const std::string& source) {
    EnemyData d;
    d.id = id;
    if (!e.is_object()) {
        engine::Log::Error("{0}: enemy type \"{1}\" is not an object; the defaults are used.", source, id);
        return d;
    }
    auto type = e.find("EnemyType");
    std::optional<EnemyType> parsed;
    if (type != e.end() && type->is_string()) parsed = ParseType(type->get<std::string>());
    // Boss parses as a type but is refused for a table entry, which is then logged and stays
    // Normal.
    if (parsed && *parsed != EnemyType::Boss)
        d.type = *parsed;
    else
        Bad(source, id, "EnemyType");
    ReadString(e, "rig", d.rig, source, id);
    ReadString(e, "weapon", d.weapon, source, id);
    ReadNumber(e, "_chaseRange", d.chaseRange, source, id);
    ReadNumber(e, "_speed", d.speed, source, id);
    ReadNumber(e, "_shootDelay", d.shootDelay, source, id);
    auto walls = e.find("_ignoreWallInAttackState");
    if (walls != e.end() && walls->is_boolean())
        d.ignoreWallInAttackState = walls->get<bool>();
    else
        Bad(source, id, "_ignoreWallInAttackState");
    // From here to agentHeight the fields are optional: leaving one out keeps the shared default
    // without a log line.
    ReadNumber(e, "walkSpeed", d.walkSpeed, source, id, false);
    ReadNumber(e, "acceleration", d.acceleration, source, id, false);
    ReadNumber(e, "rotationSpeed", d.rotationSpeed, source, id, false);
    ReadNumber(e, "agentRadius", d.agentRadius, source, id, false);
    ReadNumber(e, "agentHeight", d.agentHeight, source, id, false);
    // A missing or null aura means none and is no error.
    auto aura = e.find("aura");
    if (aura != e.end() && !aura->is_null()) {
        if (!aura->is_object()) {
            Bad(source, id, "aura");
        } else {
            // Enabled before the details are checked, so an aura with faulty details still shows
            // with defaults. With {"radius": -1}, the radius stays 0.6, the colour stays the
            // default red, and both are logged.
            d.aura.enabled = true;
            ReadNumber(*aura, "radius", d.aura.radius, source, id);
            auto c = aura->find("color");
            if (c != aura->end() && c->is_array() && c->size() == 4 &&
                std::all_of(c->begin(), c->end(), [](const nlohmann::json& v) { return v.is_number(); }))
                d.aura.color = engine::Color((*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(),
                                             (*c)[3].get<float>());
            else
                Bad(source, id, "aura.color");
        }
    }
    return d;
}

// The table is reset first, so a failed read leaves the default entry alone rather than data from
// an earlier file. True means the file held a JSON object; faults in single entries are logged and
// do not change the result.
bool EnemyDataTable::Load(const std::string& path) {
    Reset();
    std::string error;
    const std::optional<nlohmann::json> doc = engine::JsonReader::ReadFile(path, error);
    if (!doc || !doc->is_object()) {
        engine::Log::Error("EnemyDataTable: {0} Every enemy is a default Normal.", doc ? path + " is not a JSON object." : error);
        return false;
    }
    LoadJson(*doc, path);
    return true;
}

// Adds to the table as it stands: an id already present is replaced and the others stay. An entry
// called "Normal" replaces the built-in default, and so also changes what Get returns for unknown
// ids.
void EnemyDataTable::LoadJson(const nlohmann::json& doc, const std::string& source) {
    auto types = doc.find("types");
    if (types == doc.end() || !types->is_object()) {
        engine::Log::Error("{0}: no \"types\" object; every enemy is a default Normal.", source);
        return;
    }
    for (auto it = types->begin(); it != types->end(); ++it) Table()[it.key()] = EnemyData::FromJson(it.key(), *it, source);
}

// Map nodes do not move, so the pointer outlives later insertions, but Reset destroys the entry it
// points to. Loading the same id again overwrites the record in place.
const EnemyData* EnemyDataTable::Find(const std::string& id) {
    auto it = Table().find(id);
    return it == Table().end() ? nullptr : &it->second;
}

const EnemyData& EnemyDataTable::Get(const std::string& id) {
    if (const EnemyData* d = Find(id)) return *d;
    // Reset and the first construction both put this entry in, so the index finds it rather than
    // creating one.
    return Table()[EnemyData::DefaultId];
}

const std::map<std::string, EnemyData>& EnemyDataTable::All() { return Table(); }

void EnemyDataTable::Reset() {
    Table().clear();
    Table()[EnemyData::DefaultId] = EnemyData{};
}
