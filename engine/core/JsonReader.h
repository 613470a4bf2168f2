#pragma once
// Type-checked reading of authored data files (data/*.json). A member that is missing or of the
// wrong type is logged with the file and the member, and the caller's fallback is used; nothing
// here throws, so one mistyped value never stops the game.
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Log.h"

namespace engine {

class JsonReader {
public:
    // `file` names the file in every message (e.g. "data/audio.json").
    explicit JsonReader(std::string file) : _file(std::move(file)) {}

    // Reads and parses a whole file. Absent, a folder or another kind of non-regular file,
    // unreadable, or not JSON: logs an error naming the file and gives nothing.
    static std::optional<nlohmann::json> ReadFile(const std::filesystem::path& path);
    // The same, reporting the reason instead of logging it.
    static std::optional<nlohmann::json> ReadFile(const std::filesystem::path& path, std::string& error);

    const std::string& File() const { return _file; }
    // How many problems were logged through this reader.
    int Problems() const { return _problems; }

    // The member `key` of `object` as T: a missing member, a wrong type or a value out of T's
    // range is logged and gives `fallback`. `where` names the enclosing member in the message.
    template <class T>
    T Get(const nlohmann::json& object, std::string_view key, T fallback, std::string_view where = {}) const {
        const nlohmann::json* member = Member(object, key, where, true);
        if (!member) return fallback;
        return Convert<T>(*member, Path(where, key), std::move(fallback));
    }
    // The same, but a missing member gives `fallback` silently (the member is optional).
    template <class T>
    T Optional(const nlohmann::json& object, std::string_view key, T fallback, std::string_view where = {}) const {
        const nlohmann::json* member = Member(object, key, where, false);
        if (!member) return fallback;
        return Convert<T>(*member, Path(where, key), std::move(fallback));
    }
    // A value (an array element, say) as T, or nothing, logged, when it is not one.
    template <class T>
    std::optional<T> As(const nlohmann::json& value, std::string_view where) const {
        std::optional<T> out = TryConvert<T>(value);
        if (!out) WrongType(where, TypeName<T>(), value);
        return out;
    }

    // The member as an object or array; a missing (when required) or wrong-typed one is logged
    // and reads as empty.
    const nlohmann::json& Object(const nlohmann::json& object, std::string_view key, bool required = true,
                                 std::string_view where = {}) const;
    const nlohmann::json& Array(const nlohmann::json& object, std::string_view key, bool required = true,
                                std::string_view where = {}) const;

    // Logs a problem of this file in the reader's form.
    void Problem(std::string_view message) const;

    // Converts without logging; nothing when the value is not a T (or not within its range).
    template <class T>
    static std::optional<T> TryConvert(const nlohmann::json& value) {
        if constexpr (std::is_same_v<T, bool>) {
            if (value.is_boolean()) return value.get<bool>();
            return std::nullopt;
        } else if constexpr (std::is_integral_v<T>) {
            if (value.is_number_unsigned()) {
                auto v = value.get<uint64_t>();
                if (v > uint64_t(std::numeric_limits<T>::max())) return std::nullopt;
                return T(v);
            }
            if (value.is_number_integer()) {
                auto v = value.get<int64_t>();
                if constexpr (std::is_unsigned_v<T>) {
                    if (v < 0 || uint64_t(v) > uint64_t(std::numeric_limits<T>::max())) return std::nullopt;
                } else {
                    if (v < int64_t(std::numeric_limits<T>::min()) || v > int64_t(std::numeric_limits<T>::max()))
                        return std::nullopt;
                }
                return T(v);
            }
            if (value.is_number_float()) {  // 3.0 is taken as 3; 3.5 is not an integer
                double v = value.get<double>();
                if (!std::isfinite(v) || v != std::floor(v) || v < double(std::numeric_limits<T>::min()) ||
                    v > double(std::numeric_limits<T>::max()))
                    return std::nullopt;
                return T(v);
            }
            return std::nullopt;
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!value.is_number()) return std::nullopt;
            double v = value.get<double>();
            if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<T>::max())) return std::nullopt;
            return T(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (value.is_string()) return value.get<std::string>();
            return std::nullopt;
        } else {
            static_assert(sizeof(T) == 0, "JsonReader reads bool, integers, floating point and text");
        }
    }

private:
    template <class T>
    static const char* TypeName() {
        if constexpr (std::is_same_v<T, bool>) return "true or false";
        else if constexpr (std::is_integral_v<T>) return "a whole number in range";
        else if constexpr (std::is_floating_point_v<T>) return "a finite number";
        else return "a text";
    }
    template <class T>
    T Convert(const nlohmann::json& value, const std::string& path, T fallback) const {
        if (std::optional<T> v = TryConvert<T>(value)) return *v;
        WrongType(path, TypeName<T>(), value);
        return fallback;
    }
    const nlohmann::json* Member(const nlohmann::json& object, std::string_view key, std::string_view where,
                                 bool required) const;
    static std::string Path(std::string_view where, std::string_view key);
    void WrongType(std::string_view path, const char* expected, const nlohmann::json& found) const;

    std::string _file;
    mutable int _problems = 0;
};

}  // namespace engine
