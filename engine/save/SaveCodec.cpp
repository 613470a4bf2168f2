/*
 * Turns a map of typed values into JSON text and back. Encode wraps each value in an entry with
 * its type name, and Decode turns away a document that is too deep, malformed or of another
 * version before it reads the entries one at a time. DecodeValue accepts an entry only if its
 * value fits the named type, and a refusal costs that entry alone. IsValidText and IsValidRecord
 * belong before Encode, since the JSON writer throws on text that is not UTF-8.
 */
#include "engine/save/SaveCodec.h"

#include "engine/core/Log.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

namespace engine::save {
namespace {
// Document levels above a record: root, "values", the entry, the record list.
constexpr int kLevelsAboveRecord = 4;

// Bracket depth outside strings, so nesting is bounded before the parser builds anything.
int MaxNesting(std::string_view text) {
    // Brackets inside strings are skipped, so {"a":"[["} gives 1, not 3.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The flag lasts for one character: of two backslashes before a quote the first uses
            // up the second, and the quote still closes the string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            // An unmatched closer takes depth below zero and lowers later counts, but the parser
            // stops at that same closer and builds nothing from what follows.
            --depth;
        }
    }
    return deepest;
}

// Keeps the exact bits, so the sign of an infinity and the payload of a NaN survive: positive
// infinity becomes 0x7f800000.
std::string FloatText(float value) {
    return fmt::format("0x{:08x}", std::bit_cast<uint32_t>(value));
}

std::optional<float> FloatFromText(const std::string& text) {
    // Ten characters are the prefix and exactly eight digits, so the shifts below fill 32 bits
    // without pushing any out.
    if (text.size() != 10 || text[0] != '0' || text[1] != 'x') return std::nullopt;
    uint32_t bits = 0;
    for (size_t i = 2; i < text.size(); ++i) {
        const char c = text[i];
        uint32_t digit;
        if (c >= '0' && c <= '9') digit = uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f') digit = uint32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') digit = uint32_t(c - 'A' + 10);
        else return std::nullopt;
        bits = bits << 4 | digit;
    }
    return std::bit_cast<float>(bits);
}

Record EncodeValue(const SaveValue& value) {
    Record entry = Record::object();
    // DecodeValue compares this name with its own literals, so a type named differently there
    // would be written but dropped on reading.
    entry["type"] = ToString(TypeOf(value));
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, float>) {
                // float -> double is exact, and the writer prints doubles so that they read back exactly.
                if (std::isfinite(v)) entry["value"] = double(v);
                else entry["value"] = FloatText(v);
            } else if constexpr (std::is_same_v<T, DateTime>) {
                entry["value"] = v.ToString();
            } else if constexpr (std::is_same_v<T, RecordList>) {
                // Starting from an explicit array makes an empty list come out as [] and not as
                // null, which DecodeValue would refuse.
                Record list = Record::array();
                for (const auto& r : v) list.push_back(r);
                entry["value"] = std::move(list);
            } else {
                entry["value"] = v;
            }
        },
        value);
    return entry;
}

// Moves texts and records out of `entry`.
std::optional<SaveValue> DecodeValue(Record& entry, std::string& error) {
    if (!entry.is_object()) {
        error = "the entry is not an object";
        return std::nullopt;
    }
    auto typeIt = entry.find("type");
    auto valueIt = entry.find("value");
    if (typeIt == entry.end() || !typeIt->is_string()) {
        error = "the entry has no type";
        return std::nullopt;
    }
    if (valueIt == entry.end()) {
        error = "the entry has no value";
        return std::nullopt;
    }
    // A reference into the entry; it stays usable because only the value member is moved from.
    const std::string& type = typeIt->get_ref<const std::string&>();
    Record& v = *valueIt;
    if (type == "int") {
        if (v.is_number_integer()) {
            // is_number_integer covers unsigned values too.
            if (v.is_number_unsigned()) {
                // Read as unsigned first: 18446744073709551615 taken as int64_t would turn into -1
                // and pass the range test.
                const auto u = v.get<uint64_t>();
                if (u <= uint64_t(std::numeric_limits<int32_t>::max())) return SaveValue(int32_t(u));
            } else {
                const auto i = v.get<int64_t>();
                if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
                    return SaveValue(int32_t(i));
            }
        }
        // Reached by other JSON types, by 3.0, which the parser holds as a float, and by integers
        // out of range such as 2147483648.
        error = "an int value is not a 32-bit integer";
        return std::nullopt;
    }
    if (type == "float") {
        if (v.is_number()) {
            const double d = v.get<double>();
            // The range is tested before narrowing, because converting a double such as 1e39 to
            // float is undefined behaviour. An integer such as 2 is accepted and becomes 2.0f.
            if (std::isfinite(d) && std::fabs(d) <= double(FLT_MAX)) return SaveValue(float(d));
        } else if (v.is_string()) {
            // The text form may hold the bits of a finite float too: 0x3f800000 reads as 1.0f.
            if (auto f = FloatFromText(v.get_ref<const std::string&>())) return SaveValue(*f);
        }
        error = "a float value is not a 32-bit float";
        return std::nullopt;
    }
    if (type == "bool") {
        if (v.is_boolean()) return SaveValue(v.get<bool>());
        error = "a bool value is not true or false";
        return std::nullopt;
    }
    if (type == "string") {
        if (v.is_string()) return SaveValue(std::move(v.get_ref<std::string&>()));
        error = "a string value is not a text";
        return std::nullopt;
    }
    if (type == "datetime") {
        if (v.is_string())
            if (auto dt = DateTime::Parse(v.get_ref<const std::string&>())) return SaveValue(*dt);
        error = "a datetime value is not a date-time";
        return std::nullopt;
    }
    if (type == "records") {
        if (!v.is_array()) {
            error = "a records value is not a list";
            return std::nullopt;
        }
        RecordList list;
        list.reserve(v.size());
        for (auto& r : v) {
            // One element of another kind refuses the entire list, so a list is not silently
            // shortened.
            if (!r.is_object()) {
                error = "a records value holds something other than an object";
                return std::nullopt;
            }
            list.push_back(std::move(r));
        }
        return SaveValue(std::move(list));
    }
    error = "unknown value type \"" + type + "\"";
    return std::nullopt;
}

bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t len;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            // No sequence can begin with these bytes: 0x80 to 0xBF only continue one, 0xC0 and
            // 0xC1 could only start overlong forms, and 0xF5 upward would pass U+10FFFF.
            return false;
        }
        // Must come before the loop, which reads up to s[i + len - 1]. Here i is below n, so the
        // subtraction cannot wrap.
        if (n - i < len) return false;
        for (size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = cp << 6 | (cc & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

bool CheckJson(const Record& j, int depth, std::string& error) {
    switch (j.type()) {
        case nlohmann::json::value_t::object:
        case nlohmann::json::value_t::array:
            // Only containers are held to the limit, so a number inside a level 64 object passes
            // although it arrives with depth 65. Testing before descending also bounds the
            // recursion.
            if (depth > SaveCodec::kMaxRecordDepth) {
                error = "it is nested too deeply";
                return false;
            }
            if (j.is_object()) {
                for (const auto& [key, value] : j.items()) {
                    if (!IsValidUtf8(key)) {
                        error = "a member name is not valid UTF-8";
                        return false;
                    }
                    if (!CheckJson(value, depth + 1, error)) return false;
                }
            } else {
                for (const auto& value : j)
                    if (!CheckJson(value, depth + 1, error)) return false;
            }
            return true;
        case nlohmann::json::value_t::string:
            if (!IsValidUtf8(j.get_ref<const std::string&>())) {
                error = "a text is not valid UTF-8";
                return false;
            }
            return true;
        case nlohmann::json::value_t::number_float:
            // JSON has no NaN or infinity, and the writer would put null in their place, so the
            // record would not read back as it was.
            if (!std::isfinite(j.get<double>())) {
                error = "a number is not finite";
                return false;
            }
            return true;
        case nlohmann::json::value_t::binary:
        case nlohmann::json::value_t::discarded:
            error = "it holds a value JSON cannot write";
            return false;
        default:
            return true;
    }
}
}  // namespace

std::string SaveCodec::Encode(const SaveValues& values) {
    Record doc = Record::object();
    doc["version"] = kVersion;
    // The reference is taken after the last member is added to doc, so no later insertion can
    // invalidate it.
    Record& out = doc["values"] = Record::object();
    for (const auto& [key, value] : values) out[key] = EncodeValue(value);
    std::string text = doc.dump(1, '\t');
    text += '\n';
    return text;
}

std::optional<SaveValues> SaveCodec::Decode(std::string_view text, std::string& error,
                                            std::vector<std::string>* dropped) {
    if (text.empty()) {
        error = "the file is empty";
        return std::nullopt;
    }
    // The limit is 4 + 64 = 68: a record opens at bracket depth 5 as its level 1, so its level 64
    // sits at depth 68.
    if (MaxNesting(text) > kLevelsAboveRecord + kMaxRecordDepth) {
        error = "the document is nested too deeply";
        return std::nullopt;
    }
    Record doc;
    try {
        doc = Record::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/false);
    } catch (const nlohmann::json::exception& e) {
        error = fmt::format("it is not valid JSON ({})", e.what());
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "the document is not an object";
        return std::nullopt;
    }
    auto version = doc.find("version");
    // The integer test comes before get, which would convert 1.0 to 1 and would throw on a text,
    // outside the try block above.
    if (version == doc.end() || !version->is_number_integer() || version->get<int64_t>() != kVersion) {
        error = "the document has no known version";
        return std::nullopt;
    }
    auto valuesIt = doc.find("values");
    if (valuesIt == doc.end() || !valuesIt->is_object()) {
        error = "the document has no values";
        return std::nullopt;
    }
    SaveValues values;
    // Iterates the underlying map by mutable reference, since DecodeValue moves texts and records
    // out of the entries; doc is not read again afterwards.
    for (auto& [key, entry] : valuesIt->get_ref<Record::object_t&>()) {
        std::string why;
        auto value = DecodeValue(entry, why);
        if (!value) {
            if (dropped) dropped->push_back(fmt::format("key \"{}\": {}", IsValidUtf8(key) ? key : "?", why));
            // The document still counts as decoded if no entry survives, so the result can be an
            // empty map and not nullopt.
            continue;
        }
        values.insert_or_assign(key, std::move(*value));
    }
    return values;
}

bool SaveCodec::IsValidText(std::string_view text) { return IsValidUtf8(text); }

bool SaveCodec::IsValidRecord(const Record& record, std::string& error) {
    if (!record.is_object()) {
        error = "it is not a JSON object";
        return false;
    }
    return CheckJson(record, 1, error);
}

}  // namespace engine::save
