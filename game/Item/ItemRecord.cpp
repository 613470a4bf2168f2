/*
 * Converts items to and from their JSON record. Writing appends the members to a string by hand in
 * a fixed order. Reading lets the JSON library's event parser call Reader, which tracks nesting
 * depth, section and current key to store each number straight into an item. A callback that
 * returns false ends the parse, and Read then logs the reason. Type and Rarity are checked only
 * after the whole text has been read.
 */
#include "Item/ItemRecord.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "Item/Item.h"
#include "engine/core/Log.h"

namespace {

using Json = nlohmann::ordered_json;

void AppendInt(std::string& out, int value) {
    // Room for the longest int, the 11 characters of -2147483648. to_chars adds no terminator,
    // hence the append by range.
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

// The shortest text of the float reads "11.2" rather than the "11.199999809265137" of its
// double. JSON readers parse into a double and then narrow, and for a rare float (7.038531e-26)
// that double rounding lands on a neighbour; such a float is written as its exact double.
void AppendFloat(std::string& out, float value) {
    // JSON has no number for infinity or NaN.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[64];
    // One byte is held back for the terminator that strtod needs.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
    *result.ptr = '\0';
    double parsed = std::strtod(buffer, nullptr);
    // The sign is compared separately because -0.0 and 0.0 count as equal.
    if (static_cast<float>(parsed) != value || std::signbit(parsed) != std::signbit(value))
        result = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value));
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    out += text;
    // "-0" would read back as the integer 0 and lose its sign; keep every float a real number.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// Streams the parsed record straight into an item: no document is built.
class Reader {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    Item item;
    // Type and rarity are held as plain numbers so that Read can log the raw values when they
    // match no enumerator.
    int type = 0;
    int rarity = 0;
    bool sawRecord = false;
    std::string problem;

    bool null() { return Scalar("null"); }
    bool boolean(bool) { return Scalar("a truth value"); }
    bool string(string_t&) { return Scalar("a text"); }
    bool binary(binary_t&) { return Scalar("binary data"); }
    // An integer is passed on in both forms, so that a whole number such as 3 can also fill a
    // float field.
    bool number_integer(number_integer_t v) { return Number(static_cast<double>(v), true, v); }
    bool number_unsigned(number_unsigned_t v) {
        // A value above the int64 maximum is capped rather than wrapped to a negative; it stays
        // far outside the int range, so an int field still refuses it.
        constexpr auto top = static_cast<number_unsigned_t>(std::numeric_limits<int64_t>::max());
        return Number(static_cast<double>(v), true, v > top ? std::numeric_limits<int64_t>::max() : int64_t(v));
    }
    // Marked as not an integer, so an int field refuses even 3.0.
    bool number_float(number_float_t v, const string_t&) { return Number(v, false, 0); }

    bool start_object(std::size_t) {
        if (Skipping()) return Enter();
        if (_depth == 0) {
            sawRecord = true;
            return Enter();
        }
        // Only these two names directly under the root open a section; the same names deeper down
        // are unknown members.
        if (_depth == 1 && _section == Section::Root && (_key == "Stats" || _key == "AdditionalAttributes")) {
            _section = _key == "Stats" ? Section::Stats : Section::Attributes;
            return Enter();
        }
        if (IsField()) return Fail("an object");
        // Remembers the depth outside the unknown container. For one opened at depth 1, nested
        // levels may go to 2, 3 and back, and skipping ends when the depth is 1 again.
        _skipFrom = _depth;
        return Enter();
    }
    bool start_array(std::size_t) {
        if (Skipping()) return Enter();
        if (_depth == 0 || IsField() || IsSection()) return Fail("a list");
        _skipFrom = _depth;
        return Enter();
    }
    bool end_object() { return Leave(); }
    bool end_array() { return Leave(); }
    bool key(string_t& name) {
        // Lists are entered only while skipping, so outside skipping _key names the member whose
        // value arrives next.
        if (!Skipping()) _key = name;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        problem = e.what();
        return false;
    }

private:
    enum class Section { Root, Stats, Attributes };
    Section _section = Section::Root;
    // Number of containers now open: 0 before the record, 1 among its own members, 2 inside a
    // section.
    int _depth = 0;
    int _skipFrom = -1;  // depth of the unknown container being skipped
    std::string _key;

    bool Skipping() const { return _skipFrom >= 0; }
    bool Enter() {
        ++_depth;
        return true;
    }
    bool Leave() {
        --_depth;
        // Closing an unknown container inside Stats brings the depth back to 2 and leaves the
        // section in place; only closing the section itself returns to Root.
        if (_skipFrom >= 0 && _depth == _skipFrom) _skipFrom = -1;
        else if (!Skipping() && _depth == 1) _section = Section::Root;
        return true;
    }
    bool Fail(const char* what) {
        problem = "member \"" + _key + "\" holds " + what;
        return false;
    }
    bool IsSection() const { return _depth == 1 && (_key == "Stats" || _key == "AdditionalAttributes"); }

    // Finds the target by name and position together, so an Attack outside Stats is not a field.
    // Null means that the current member is no int field.
    int* IntField() {
        if (_depth == 1) {
            if (_key == "Type") return &type;
            if (_key == "Rarity") return &rarity;
            if (_key == "Level") return &item.Level;
            if (_key == "SkinId") return &item.SkinId;
        } else if (_depth == 2 && _section == Section::Stats) {
            if (_key == "Attack") return &item.Stats.Attack;
            if (_key == "Defense") return &item.Stats.Defense;
            if (_key == "Health") return &item.Stats.Health;
            if (_key == "Speed") return &item.Stats.Speed;
            if (_key == "Price") return &item.Stats.Price;
        }
        return nullptr;
    }
    float* FloatField() {
        if (_depth == 2 && _section == Section::Stats && _key == "TotalCombatPower") return &item.Stats.TotalCombatPower;
        if (_depth == 2 && _section == Section::Attributes) {
            if (_key == "CritChance") return &item.AdditionalAttributes.CritChance;
            if (_key == "Vampirism") return &item.AdditionalAttributes.Vampirism;
        }
        return nullptr;
    }
    bool IsField() { return IntField() != nullptr || FloatField() != nullptr; }

    // Handles values that are not numbers: fatal for the root, a known field or a section, ignored
    // for an unknown member.
    bool Scalar(const char* what) {
        if (Skipping()) return true;
        if (_depth == 0) return Fail(what);
        if (IsField() || IsSection()) return Fail(what);
        return true;
    }
    // Stores into the matching field and ignores numbers of unknown members. A member given twice
    // keeps its last value.
    bool Number(double value, bool isInteger, int64_t integer) {
        if (Skipping()) return true;
        if (_depth == 0 || IsSection()) return Fail("a number");
        if (int* field = IntField()) {
            // The range is checked before the cast, so 3000000000 ends the read instead of being
            // stored as a different int.
            if (!isInteger || integer < std::numeric_limits<int32_t>::min() ||
                integer > std::numeric_limits<int32_t>::max())
                return Fail("a number outside the integer range");
            *field = static_cast<int>(integer);
            return true;
        }
        if (float* field = FloatField()) {
            // From FLT_MAX plus half a step on, the value would round to infinity.
            if (!std::isfinite(value) || std::fabs(value) >= 0x1.ffffffp127)
                return Fail("a number outside the float range");
            *field = static_cast<float>(value);
            return true;
        }
        return true;
    }
};

// Keeps log lines short: text over 80 bytes is cut there and marked with three dots.
std::string Excerpt(std::string_view text) {
    constexpr size_t limit = 80;
    if (text.size() <= limit) return std::string(text);
    return std::string(text.substr(0, limit)) + "...";
}

}  // namespace

std::string ItemRecord::Write(const Item& item) {
    std::string out;
    // Only a size hint to save reallocations; a longer record still fits.
    out.reserve(200);
    out += "{\"Type\":";
    AppendInt(out, static_cast<int>(item.Type));
    out += ",\"Rarity\":";
    AppendInt(out, static_cast<int>(item.Rarity));
    out += ",\"Level\":";
    AppendInt(out, item.Level);
    out += ",\"SkinId\":";
    AppendInt(out, item.SkinId);
    out += ",\"Stats\":{\"Attack\":";
    AppendInt(out, item.Stats.Attack);
    out += ",\"Defense\":";
    AppendInt(out, item.Stats.Defense);
    out += ",\"Health\":";
    AppendInt(out, item.Stats.Health);
    out += ",\"Speed\":";
    AppendInt(out, item.Stats.Speed);
    out += ",\"TotalCombatPower\":";
    AppendFloat(out, item.Stats.TotalCombatPower);
    out += ",\"Price\":";
    AppendInt(out, item.Stats.Price);
    out += "},\"AdditionalAttributes\":{\"CritChance\":";
    AppendFloat(out, item.AdditionalAttributes.CritChance);
    out += ",\"Vampirism\":";
    AppendFloat(out, item.AdditionalAttributes.Vampirism);
    out += "}}";
    return out;
}

std::optional<Item> ItemRecord::Read(std::string_view json) {
    Reader reader;
    // The parser expects the text to end after the record, so trailing characters other than
    // whitespace make it fail.
    bool parsed = Json::sax_parse(json.begin(), json.end(), &reader);
    if (!parsed || !reader.sawRecord) {
        engine::Log::Warning("Item.FromJson: the text is not an item record ({0}): {1}",
                             reader.problem.empty() ? "not a JSON object" : reader.problem, Excerpt(json));
        return std::nullopt;
    }
    Item item = reader.item;
    item.Type = static_cast<ItemType>(reader.type);
    item.Rarity = static_cast<Rarity>(reader.rarity);
    // Just these two are checked against known values; level, skin, stats and attributes are taken
    // as stored.
    if (!IsValid(item.Type) || !IsValid(item.Rarity)) {
        engine::Log::Warning("Item.FromJson: type {0} or rarity {1} is not a known value: {2}", reader.type,
                             reader.rarity, Excerpt(json));
        return std::nullopt;
    }
    return item;
}
