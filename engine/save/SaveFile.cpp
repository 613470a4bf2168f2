/*
 * Holds a save as a map of typed values in memory and moves it to and from disk as a whole. Load
 * binds the path and fills the map through TryLoad, from the file or, when that gives nothing
 * usable, from its backup. Getters and setters then work on the map alone, the setters by way of
 * Store, until Flush encodes it and replaces the file. Load has to come first, as Flush refuses to
 * write without a path.
 */
#include "engine/save/SaveFile.h"

#include "engine/core/Log.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveCodec.h"

namespace engine::save {
namespace fs = std::filesystem;

const char* ToString(LoadOutcome outcome) {
    switch (outcome) {
        case LoadOutcome::NoFile: return "NoFile";
        case LoadOutcome::Loaded: return "Loaded";
        case LoadOutcome::RestoredFromBackup: return "RestoredFromBackup";
        case LoadOutcome::StartedEmpty: return "StartedEmpty";
    }
    return "?";
}

namespace {
// Missing is kept apart from Bad so that Load can tell an absent save from a lost one. Bad also
// takes in things at the path that are not regular files.
enum class Attempt { Missing, Ok, Bad };

// Reads and decodes one file; a bad file is moved aside. A file with some values that do not
// decode keeps the others, and a copy of it as it was read is kept beside it.
Attempt TryLoad(const fs::path& path, SaveValues& values) {
    std::string content, error;
    switch (AtomicFile::Read(path, SaveFile::kMaxFileBytes, content, error)) {
        case AtomicFile::ReadStatus::Missing: return Attempt::Missing;
        case AtomicFile::ReadStatus::NotRegular:
            Log::Error("SaveFile.Load: {0}; it is left alone and never written over.", error);
            // Returns before the move below, so a folder or device at the path keeps its name.
            return Attempt::Bad;
        case AtomicFile::ReadStatus::Ok: {
            std::vector<std::string> dropped;
            if (auto decoded = SaveCodec::Decode(content, error, &dropped)) {
                // The map is assigned only here, so a failed attempt leaves it as it was.
                values = std::move(*decoded);
                if (!dropped.empty()) {
                    for (const std::string& why : dropped)
                        Log::Warning("SaveFile.Load: in {0}, {1}; that value is dropped.", path.string(), why);
                    std::string copyError;
                    // The next Flush replaces the file without the dropped values, so the text
                    // they came from is kept now, out of memory and without a second read.
                    if (auto copy = AtomicFile::CopyAside(path, content, copyError))
                        Log::Warning("SaveFile.Load: the file as it was read is kept as {0}.", copy->string());
                    else
                        Log::Warning("SaveFile.Load: no copy of {0} could be kept ({1}).", path.string(), copyError);
                }
                return Attempt::Ok;
            }
            // Leaves the switch with Decode's reason in error and goes on to the move below, as a
            // failed read does.
            break;
        }
        case AtomicFile::ReadStatus::Failed: break;
    }
    std::string moveError;
    // Once moved, the bad file is no longer the target that the next Flush turns into the backup,
    // so it cannot displace a good one.
    if (auto aside = AtomicFile::MoveAside(path, moveError))
        Log::Warning("SaveFile.Load: the save file {0} is unreadable ({1}); it was moved aside to {2}.",
                     path.string(), error, aside->string());
    else
        Log::Warning("SaveFile.Load: the save file {0} is unreadable ({1}) and could not be moved aside ({2}).",
                     path.string(), error, moveError);
    return Attempt::Bad;
}
}  // namespace

fs::path SaveFile::BackupPathFor(const fs::path& path) {
    fs::path backup = path;
    // Appends to the name itself, so game.dat becomes game.dat.bak; the /= operator would make
    // .bak a child of the path.
    backup += ".bak";
    return backup;
}

LoadOutcome SaveFile::Load(const fs::path& path) {
    // The old cache goes even if nothing can be loaded, and the new path is bound whatever the
    // outcome.
    _values.clear();
    _path = path;
    if (path.empty()) {
        Log::Error("SaveFile.Load: the save path is empty; starting with an empty save.");
        return LoadOutcome::NoFile;
    }
    const Attempt main = TryLoad(path, _values);
    if (main == Attempt::Ok) return LoadOutcome::Loaded;
    const fs::path backup = BackupPathFor(path);
    const Attempt fromBackup = TryLoad(backup, _values);
    if (fromBackup == Attempt::Ok) {
        Log::Warning("SaveFile.Load: the save file {0} was {1}; restored the save from the backup {2}.", path.string(),
                     main == Attempt::Missing ? "missing" : "unreadable", backup.string());
        // The path still names the main file, so the next Flush writes that one and not the
        // backup.
        return LoadOutcome::RestoredFromBackup;
    }
    _values.clear();
    // NoFile needs both to be missing; a missing file with a damaged backup ends as StartedEmpty.
    if (main == Attempt::Missing && fromBackup == Attempt::Missing) return LoadOutcome::NoFile;
    Log::Warning("SaveFile.Load: no readable save or backup at {0}; starting with an empty save.", path.string());
    return LoadOutcome::StartedEmpty;
}

template <class T>
const T* SaveFile::Get(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return nullptr;
    // Nothing is converted: an int 3 read through GetFloat gives the default, and only the warning
    // tells this from a missing key.
    const T* value = std::get_if<T>(&it->second);
    if (!value)
        Log::Warning("SaveFile: \"{0}\" holds a {1} value where a {2} is read; it reads as missing.", key,
                     ToString(TypeOf(it->second)), ToString(TypeOf(SaveValue(T{}))));
    return value;
}

// The test is on the pointer, not the value, so a stored 0 comes back as 0 even when defaultValue
// is 5. The other getters work the same way, each returning a copy.
int32_t SaveFile::GetInt(std::string_view key, int32_t defaultValue) const {
    auto* v = Get<int32_t>(key);
    return v ? *v : defaultValue;
}
float SaveFile::GetFloat(std::string_view key, float defaultValue) const {
    auto* v = Get<float>(key);
    return v ? *v : defaultValue;
}
bool SaveFile::GetBool(std::string_view key, bool defaultValue) const {
    auto* v = Get<bool>(key);
    return v ? *v : defaultValue;
}
std::string SaveFile::GetString(std::string_view key, std::string_view defaultValue) const {
    auto* v = Get<std::string>(key);
    return v ? *v : std::string(defaultValue);
}
DateTime SaveFile::GetDateTime(std::string_view key, const DateTime& defaultValue) const {
    auto* v = Get<DateTime>(key);
    return v ? *v : defaultValue;
}
RecordList SaveFile::GetRecords(std::string_view key, const RecordList& defaultValue) const {
    auto* v = Get<RecordList>(key);
    return v ? *v : defaultValue;
}

// Checks just the key, so a setter whose value can be malformed must check that value before the
// call.
bool SaveFile::Store(std::string_view key, SaveValue value, const char* method) {
    if (!SaveCodec::IsValidText(key)) {
        Log::Error("SaveFile.{0}: the key is not valid UTF-8; nothing was stored.", method);
        return false;
    }
    auto it = _values.find(key);
    // Assigns over the old value even when the type changes; the key is copied into a std::string
    // only for a new entry.
    if (it != _values.end()) it->second = std::move(value);
    else _values.emplace(std::string(key), std::move(value));
    return true;
}

bool SaveFile::SetInt(std::string_view key, int32_t value) { return Store(key, value, "SetInt"); }
bool SaveFile::SetFloat(std::string_view key, float value) { return Store(key, value, "SetFloat"); }
bool SaveFile::SetBool(std::string_view key, bool value) { return Store(key, value, "SetBool"); }
bool SaveFile::SetDateTime(std::string_view key, const DateTime& value) { return Store(key, value, "SetDateTime"); }

bool SaveFile::SetString(std::string_view key, std::string_view value) {
    if (!SaveCodec::IsValidText(value)) {
        Log::Error("SaveFile.SetString: the text for key \"{0}\" is not valid UTF-8; nothing was stored.", key);
        return false;
    }
    return Store(key, std::string(value), "SetString");
}

bool SaveFile::SetRecords(std::string_view key, RecordList records) {
    // The whole list is checked before anything is stored, so a bad record at index 2 leaves the
    // previous list under the key untouched.
    for (size_t i = 0; i < records.size(); ++i) {
        std::string why;
        if (!SaveCodec::IsValidRecord(records[i], why)) {
            Log::Error("SaveFile.SetRecords: record {0} for key \"{1}\" cannot be saved ({2}); nothing was stored.", i,
                       SaveCodec::IsValidText(key) ? key : std::string_view("?"), why);
            return false;
        }
    }
    return Store(key, std::move(records), "SetRecords");
}

// True whatever the type, so a key can be present while a getter of another type returns its
// default.
bool SaveFile::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

// The pointer leads into the cache and goes stale when the key is deleted or Load clears the map.
const SaveValue* SaveFile::Find(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

bool SaveFile::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return false;
    _values.erase(it);
    return true;
}

bool SaveFile::Flush() {
    if (_path.empty()) {
        Log::Error("SaveFile.Flush: no save file was loaded; nothing was written.");
        return false;
    }
    try {
        // The full text exists before Replace is called, so an exception while encoding reaches
        // the handler below with the file on disk untouched.
        const std::string text = SaveCodec::Encode(_values);
        std::string error, warning;
        const bool ok = AtomicFile::Replace(_path, text, BackupPathFor(_path), _sync, error, warning);
        // A warning can come with success, since a failed backup does not stop the write; the flag
        // and the result follow ok alone.
        if (!warning.empty()) Log::Warning("SaveFile.Flush: {0}.", warning);
        if (!ok) Log::Error("SaveFile.Flush: the save file {0} was not written: {1}.", _path.string(), error);
        _lastFlushFailed = !ok;
        return ok;
    } catch (const std::exception& e) {
        Log::Error("SaveFile.Flush: the save file {0} was not written: {1}.", _path.string(), e.what());
        _lastFlushFailed = true;
        return false;
    }
}

}  // namespace engine::save
