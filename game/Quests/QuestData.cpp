/*
 * Turns quest template JSON into a fixed list of twelve slots, one per kind, and derives
 * difficulty, target and reward from a slot. LoadFile hands the text it read to FromJsonText,
 * which marks a slot usable only once its required members have been read and Check has passed.
 * The target of an ordinary kind and the reward of any kind scale with the stored difficulty, so a
 * roll has to come before GetRewardAmount; GetTargetAmount makes one itself while the difficulty
 * is 0.
 */
#include "Quests/QuestData.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

bool IsDungeonQuest(QuestType type) {
    return type == QuestType::CompleteDungeonWithoutDamage || type == QuestType::CompleteDungeonWithLowHealth;
}

namespace {
int SaturatingProduct(int a, int b) {
    // Two 32-bit factors cannot overflow 64 bits, so the clamp sees the true product: 2000000000 x
    // 3 = 6000000000 becomes 2147483647 instead of wrapping negative.
    int64_t p = int64_t(a) * int64_t(b);
    return int(std::clamp<int64_t>(p, INT32_MIN, INT32_MAX));
}
}  // namespace

int QuestData::RandomDifficulty() {
    if (IsDungeonQuest(type)) {
        difficulty = maxDifficulty;
        return difficulty;
    }
    // Range leaves out its upper bound, so 1 to 3 is asked for as Range(1, 4). At INT32_MAX the
    // extra one would overflow and is not added.
    int top = maxDifficulty < INT32_MAX ? maxDifficulty + 1 : INT32_MAX;
    difficulty = engine::Random::Range(minDifficulty, top);
    return difficulty;
}

int QuestData::GetTargetAmount() {
    if (difficulty == 0) RandomDifficulty();
    return IsDungeonQuest(type) ? targetAmount : SaturatingProduct(targetAmount, difficulty);
}

// Before the first roll the difficulty is 0 and so is the reward; a roll of 3 with a base of 5
// pays 15.
int QuestData::GetRewardAmount() const { return SaturatingProduct(difficulty, baseReward); }

bool QuestData::Check(int index, std::string& why) const {
    // The kind doubles as the index into the list, so a template in the wrong place would be drawn
    // as another kind. Only the first failing rule is reported.
    if (int(type) != index) why = "its type " + std::to_string(int(type)) + " is not its place " + std::to_string(index);
    else if (targetAmount < 1) why = "targetAmount is below 1";
    else if (baseReward < 0) why = "baseReward is negative";
    else if (minDifficulty < 1 || minDifficulty > maxDifficulty) why = "the difficulty range is not 1 <= min <= max";
    else return true;
    return false;
}

std::vector<QuestData> QuestData::LoadFile(const std::filesystem::path& path) {
    std::string error;
    std::optional<nlohmann::json> doc = engine::JsonReader::ReadFile(path, error);
    if (!doc) {
        engine::Log::Error("QuestData: {0} No quest can be drawn.", error);
        // Parsing an empty list still gives the caller twelve slots, all unusable, so indexing by
        // kind works after a failed read.
        return FromJsonText("{\"quests\": []}", path.string());
    }
    return FromJsonText(doc->dump(), path.string());
}

std::vector<QuestData> QuestData::FromJsonText(const std::string& text, const std::string& source) {
    std::vector<QuestData> datas(QuestTypeCount);
    // Slots start unusable with their own kind, so each early return or skipped entry below leaves
    // a well-formed slot that is not drawn.
    for (int i = 0; i < QuestTypeCount; ++i) {
        datas[size_t(i)].type = QuestType(i);
        datas[size_t(i)].usable = false;
    }
    // With exceptions turned off, bad text comes back as a discarded value, which the next check
    // catches.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("quests") || !doc["quests"].is_array()) {
        engine::Log::Error("QuestData: {0} has no \"quests\" list; no quest can be drawn.", source);
        return datas;
    }
    const auto& list = doc["quests"];
    if (list.size() != size_t(QuestTypeCount))
        engine::Log::Error("QuestData: {0} holds {1} templates, not {2}.", source, list.size(), QuestTypeCount);
    // Entries past the twelfth are ignored; a short list leaves the remaining slots unusable.
    for (size_t i = 0; i < list.size() && i < size_t(QuestTypeCount); ++i) {
        const auto& e = list[i];
        QuestData& d = datas[i];
        if (!e.is_object()) {
            engine::Log::Error("QuestData: {0} template {1} is not an object; the kind is not drawn.", source, i);
            continue;
        }
        auto required = [&](const char* key, auto&& read) {
            if (!e.contains(key) || !read(e[key])) {
                engine::Log::Error("QuestData: {0} template {1}: \"{2}\" is missing or has the wrong type; the kind is not drawn.",
                                   source, i, key);
                return false;
            }
            return true;
        };
        auto readInt = [](const nlohmann::json& v, int& out) {
            if (!v.is_number_integer()) return false;
            auto n = v.get<int64_t>();
            // The range is checked before narrowing, and `out` is written only on success. A
            // number too large for an int is therefore logged as a wrong type.
            if (n < INT32_MIN || n > INT32_MAX) return false;
            out = int(n);
            return true;
        };
        int type = -1;
        bool ok = required("name", [&](const nlohmann::json& v) {
            if (!v.is_string()) return false;
            d.name = v.get<std::string>();
            return true;
        });
        // The read stands before `&& ok` so that it runs even after an earlier failure, and one
        // load logs every bad required member.
        ok = required("type", [&](const nlohmann::json& v) { return readInt(v, type); }) && ok;
        ok = required("targetAmount", [&](const nlohmann::json& v) { return readInt(v, d.targetAmount); }) && ok;
        for (auto [key, field, fallback] : {std::tuple{"baseReward", &d.baseReward, 5}, std::tuple{"minDifficulty", &d.minDifficulty, 1},
                                            std::tuple{"maxDifficulty", &d.maxDifficulty, 3}}) {
            *field = fallback;
            if (e.contains(key) && !readInt(e[key], *field)) {
                *field = fallback;
                engine::Log::Error("QuestData: {0} template {1}: \"{2}\" has the wrong type; it takes {3}.", source, i, key, fallback);
            }
        }
        if (!ok) continue;
        // The number may lie outside the enum here; Check compares it with the slot's index and
        // rejects it.
        d.type = QuestType(type);
        std::string why;
        if (!d.Check(int(i), why)) {
            engine::Log::Error("QuestData: {0} template {1}: {2}; the kind is not drawn.", source, i, why);
            // Puts the slot's own kind back, so the list stays in kind order even for rejected
            // entries.
            d.type = QuestType(int(i));
            continue;
        }
        d.usable = true;
    }
    return datas;
}
