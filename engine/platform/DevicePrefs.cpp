/*
 * Holds integer preferences in a map that is filled from a JSON file on first access. Each
 * accessor calls Load first, which returns at once when the file was already read. SetInt and
 * DeleteKey then rewrite the whole file from the map. Reload and SetFileOverride only clear the
 * loaded flag, so the old values are replaced at the next access.
 */
#include "engine/platform/DevicePrefs.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <map>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/UserDataFolder.h"

namespace engine {

namespace {
struct Store {
    std::optional<std::filesystem::path> fileOverride;
    std::map<std::string, int> values;
    bool loaded = false;
};

Store& TheStore() {
    static Store store;
    return store;
}

void Load(Store& s) {
    if (s.loaded) return;
    // Set before reading, so a missing or unreadable file is not tried again on every access.
    s.loaded = true;
    // Drops values from an earlier file, which would otherwise mix with those read now.
    s.values.clear();
    std::filesystem::path file = DevicePrefs::FilePath();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::ifstream in(file);
    // The last argument turns exceptions off; bad text, including an empty file, gives a discarded
    // value that is tested next.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        // Keep the unreadable file for inspection instead of overwriting it with the next change.
        std::filesystem::path aside = file;
        aside += ".bad";
        std::filesystem::rename(file, aside, ec);
        Log::Warning("DevicePrefs.Load: \"{0}\" is not a preferences file; it was moved aside.", file.string());
        return;
    }
    for (auto& [key, value] : j.items()) {
        if (value.is_number_integer()) {
            long long v = value.get<long long>();
            // Numbers that do not fit an int are skipped rather than cut: 3000000000 is left out.
            if (v >= INT32_MIN && v <= INT32_MAX) s.values[key] = int(v);
        }
    }
}

void Write(const Store& s) {
    std::filesystem::path file = DevicePrefs::FilePath();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    nlohmann::json j = nlohmann::json::object();
    for (auto& [key, value] : s.values) j[key] = value;
    // Written beside the real file under another name, so the old preferences stay whole until the
    // rename replaces them.
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << j.dump(2) << '\n';
        if (!out) {
            Log::Error("DevicePrefs.Write: cannot write \"{0}\".", temp.string());
            return;
        }
    }
    // The scope above has closed the stream, so its buffer is flushed before the file is renamed.
    std::filesystem::rename(temp, file, ec);
    if (ec) Log::Error("DevicePrefs.Write: cannot replace \"{0}\": {1}", file.string(), ec.message());
}
}  // namespace

int DevicePrefs::GetInt(const std::string& key, int defaultValue) {
    Store& s = TheStore();
    Load(s);
    auto it = s.values.find(key);
    return it == s.values.end() ? defaultValue : it->second;
}

void DevicePrefs::SetInt(const std::string& key, int value) {
    if (key.empty()) {
        Log::Error("DevicePrefs.SetInt: the key is empty.");
        return;
    }
    Store& s = TheStore();
    Load(s);
    // The map changes first, so the new value is served even if writing fails.
    s.values[key] = value;
    Write(s);
}

bool DevicePrefs::HasKey(const std::string& key) {
    Store& s = TheStore();
    Load(s);
    return s.values.count(key) != 0;
}

void DevicePrefs::DeleteKey(const std::string& key) {
    Store& s = TheStore();
    Load(s);
    // Removing an unknown key changes nothing and leaves the file untouched.
    if (s.values.erase(key)) Write(s);
}

std::filesystem::path DevicePrefs::FilePath() {
    Store& s = TheStore();
    return s.fileOverride ? *s.fileOverride : UserDataFolder::Path() / FileName;
}

void DevicePrefs::SetFileOverride(std::optional<std::filesystem::path> file) {
    Store& s = TheStore();
    s.fileOverride = std::move(file);
    s.loaded = false;
}

void DevicePrefs::Reload() { TheStore().loaded = false; }

}  // namespace engine
