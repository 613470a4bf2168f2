/*
 * Converts a quest to a save record and back under the same key names. Reading is all or nothing:
 * a missing key or a wrong type gives no quest, not a partly filled one.
 */
#include "Quests/Quest.h"

engine::save::Record Quest::ToRecord() const {
    engine::save::Record r = engine::save::Record::object();
    r["questName"] = questName;
    // Stored as a number, so renumbering the enum would change the meaning of existing saves.
    r["questType"] = int(questType);
    r["difficultyLevel"] = difficultyLevel;
    r["targetAmount"] = targetAmount;
    r["currentAmount"] = currentAmount;
    r["rewardAmount"] = rewardAmount;
    r["isCompleted"] = isCompleted;
    return r;
}

namespace {
// Reads at 64 bits before narrowing, so 3000000000 is refused instead of wrapping to a negative
// int. On failure the output keeps its old value.
bool ReadInt(const engine::save::Record& r, const char* key, int& out) {
    auto it = r.find(key);
    if (it == r.end() || !it->is_number_integer()) return false;
    auto v = it->get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = int(v);
    return true;
}
}  // namespace

std::optional<Quest> Quest::FromRecord(const engine::save::Record& r) {
    if (!r.is_object()) return std::nullopt;
    Quest q;
    auto name = r.find("questName");
    auto done = r.find("isCompleted");
    int type = 0;
    if (name == r.end() || !name->is_string() || done == r.end() || !done->is_boolean()) return std::nullopt;
    if (!ReadInt(r, "questType", type) || !ReadInt(r, "difficultyLevel", q.difficultyLevel) ||
        !ReadInt(r, "targetAmount", q.targetAmount) || !ReadInt(r, "currentAmount", q.currentAmount) ||
        !ReadInt(r, "rewardAmount", q.rewardAmount))
        return std::nullopt;
    q.questName = name->get<std::string>();
    q.questType = QuestType(type);
    q.isCompleted = done->get<bool>();
    return q;
}
