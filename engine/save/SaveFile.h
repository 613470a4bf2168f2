#pragma once
// The key-value save: one file kept whole in memory. Setters change only the cache; Flush writes
// the whole cache atomically and keeps the previous file as "<file>.bak". A value stored under a
// key with another type reads as missing. Main thread only.
#include "engine/core/DateTime.h"
#include "engine/save/SaveValue.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::save {

enum class LoadOutcome {
    NoFile,              // neither the file nor its backup exists: the cache starts empty
    Loaded,              // read from the file
    RestoredFromBackup,  // the file was missing or unreadable; read from the backup
    StartedEmpty,        // the file and the backup were unreadable: the cache starts empty
};
const char* ToString(LoadOutcome outcome);

class SaveFile {
public:
    // Larger files are taken for damaged ones.
    static constexpr size_t kMaxFileBytes = 16u << 20;

    // An empty cache bound to no file until Load.
    SaveFile() = default;
    explicit SaveFile(const std::filesystem::path& path) { Load(path); }

    // Replaces the cache with the content of `path`. An unreadable, damaged or empty file is
    // renamed to "<file>.corrupt-<n>" (never overwritten or deleted) and the backup is tried the
    // same way; each step is logged as a warning.
    LoadOutcome Load(const std::filesystem::path& path);
    const std::filesystem::path& Path() const { return _path; }
    static std::filesystem::path BackupPathFor(const std::filesystem::path& path);

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    bool GetBool(std::string_view key, bool defaultValue = false) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    DateTime GetDateTime(std::string_view key, const DateTime& defaultValue) const;
    RecordList GetRecords(std::string_view key, const RecordList& defaultValue = {}) const;

    // Setters refuse (log an error and return false) a key or text that is not valid UTF-8 and
    // records that are not JSON objects that can be written back exactly.
    bool SetInt(std::string_view key, int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetBool(std::string_view key, bool value);
    bool SetString(std::string_view key, std::string_view value);
    bool SetDateTime(std::string_view key, const DateTime& value);
    bool SetRecords(std::string_view key, RecordList records);

    bool HasKey(std::string_view key) const;
    const SaveValue* Find(std::string_view key) const;
    // Returns whether the key was there.
    bool DeleteKey(std::string_view key);
    const SaveValues& Values() const { return _values; }

    // Writes the whole cache to Path(). Failures are logged as errors and reported as false;
    // nothing is thrown.
    bool Flush();
    // Whether the latest Flush failed (the file on disk is then older than the cache).
    bool LastFlushFailed() const { return _lastFlushFailed; }
    // Benchmarks measure the write with and without fsync; the game always syncs.
    void SetSyncToDisk(bool sync) { _sync = sync; }

private:
    bool Store(std::string_view key, SaveValue value, const char* method);
    template <class T>
    const T* Get(std::string_view key) const;

    std::filesystem::path _path;
    SaveValues _values;
    bool _sync = true;
    bool _lastFlushFailed = false;
};

}  // namespace engine::save
