/*
 * Reads the shop's entry list from JSON and checks it member by member. LoadFile fetches the
 * document and hands its text to FromJsonText, which does the checking. Faults stay local: an
 * unreadable document gives an empty shop, a malformed entry is dropped, and a free section with
 * an unusable save key is kept but marked as refused.
 */
#include "Lobby/ShopData.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "Item/ItemType.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

// The list is built once, on the first call, and then shared by reference. Item type names are
// included because they are save keys too. A key newly used by the save store has to be added
// here, or a free section could take it and overwrite that data.
const std::vector<std::string>& ShopData::ReservedSaveKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {"money", "premium", "keys"};
        for (int t = 0; t < ItemTypeCount; ++t) k.push_back(ToString(ItemType(t)));
        for (const char* s : {"enemyLevel", "world", "areaIndex", "probabilityLevel", "probabilityBool", "probabilityLevelTime",
                              "quests", "questsResetTime", "indexBoss", "chestLevel", "keysGeneratedToday", "keysClaimedToday",
                              "lastKeysResetTime", "lastKeyGenerationTime", "trainingProgress", "settingsMusic", "settingsSounds",
                              "settingsVibro", "rateUs", "rateUsLoveIt", "rateUsPenalty"})
            k.push_back(s);
        return k;
    }();
    return keys;
}

ShopData ShopData::LoadFile(const std::filesystem::path& path) {
    std::string error;
    std::optional<nlohmann::json> doc = engine::JsonReader::ReadFile(path, error);
    if (!doc) {
        engine::Log::Error("ShopData: {0} The shop is empty.", error);
        return {};
    }
    // The document goes back to text so that files and plain strings pass through the same checks.
    return FromJsonText(doc->dump(), path.string());
}

ShopData ShopData::FromJsonText(const std::string& text, const std::string& source) {
    ShopData data;
    // The last argument turns exceptions off; broken JSON comes back as a discarded value, which
    // the next test catches.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("entries") || !doc["entries"].is_array()) {
        engine::Log::Error("ShopData: {0} has no \"entries\" list; the shop is empty.", source);
        return data;
    }
    std::set<std::string> usedKeys;
    const auto& reserved = ReservedSaveKeys();
    const auto& list = doc["entries"];
    // The index in the messages counts from 0, so the first entry is reported as entry 0.
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        auto fail = [&](const char* member) {
            engine::Log::Error("ShopData: {0} entry {1}: \"{2}\" is missing or has the wrong type; the entry is skipped.", source, i, member);
        };
        // The presence test has to come first, because e is const and reading an absent key from a
        // const object is undefined in this JSON library. The comma operator reports the fault and
        // still returns false.
        auto str = [&](const char* key, std::string& out) {
            if (!e.contains(key) || !e[key].is_string()) return fail(key), false;
            out = e[key].get<std::string>();
            return true;
        };
        // The range is tested in 64 bits before narrowing: 3000000000 is refused instead of
        // wrapping. A number written as 3.0 is a float to the library and is refused as well.
        auto integer = [&](const char* key, int& out) {
            if (!e.contains(key) || !e[key].is_number_integer() || e[key].get<int64_t>() < INT32_MIN || e[key].get<int64_t>() > INT32_MAX)
                return fail(key), false;
            out = int(e[key].get<int64_t>());
            return true;
        };
        if (!e.is_object()) {
            engine::Log::Error("ShopData: {0} entry {1} is not an object; it is skipped.", source, i);
            continue;
        }
        Entry entry;
        std::string kind;
        if (!str("kind", kind)) continue;
        // The size is optional and defaults to 500 by 60, but a malformed one costs the whole
        // entry.
        if (auto it = e.find("size"); it != e.end()) {
            if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
                fail("size");
                continue;
            }
            entry.size = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        }
        if (kind == "header") {
            entry.kind = Kind::Header;
            if (!str("text", entry.text)) continue;
        } else if (kind == "free") {
            entry.kind = Kind::Free;
            std::string currency;
            // The tests stop at the first failure, so one message is logged even when several
            // members are wrong.
            if (!str("title", entry.text) || !str("currency", currency) || !integer("amount", entry.amount) || !str("key", entry.key))
                continue;
            if (currency == "Money") entry.currency = CurrencyType::Money;
            else if (currency == "Diamonds") entry.currency = CurrencyType::Diamonds;
            else if (currency == "Keys") entry.currency = CurrencyType::Keys;
            else {
                fail("currency");
                continue;
            }
            const char* why = entry.key.empty()                                                 ? "is empty"
                              : usedKeys.count(entry.key)                                        ? "is another section's"
                              : std::find(reserved.begin(), reserved.end(), entry.key) != reserved.end() ? "is one of the save's own keys"
                                                                                                 : nullptr;
            // The first section to use a key owns it: of two with "shopFreeKeys" the second is
            // refused. A refused key is not recorded as used, and its entry still reaches the list
            // below, with the flag set.
            if (why) {
                engine::Log::Error("ShopData: {0} entry {1}: the save key \"{2}\" {3}; the section is refused and pays nothing.", source, i,
                                   entry.key, why);
                entry.refused = true;
            } else {
                usedKeys.insert(entry.key);
            }
        } else if (kind == "exchange") {
            entry.kind = Kind::Exchange;
            if (!str("sku", entry.sku) || !integer("price", entry.price) || !integer("reward", entry.reward)) continue;
        } else {
            fail("kind");
            continue;
        }
        data.entries.push_back(std::move(entry));
    }
    return data;
}
