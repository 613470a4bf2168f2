/*
 * Drives a save file end to end: typed values go into an in-memory cache, Flush writes them to
 * disk as JSON, and a second SaveFile reads them back, so results come from the file and not from
 * the cache. Other tests plant damaged, leftover or blocking files and check the load outcome, the
 * log and what remains on disk. The names beside the save matter: .bak holds the previously
 * flushed content, .tmp must be gone after a flush, and .corrupt-N keeps unreadable originals. A
 * SaveFile has to be given a path, by Load or its constructor, before Flush can succeed.
 */
#include <gtest/gtest.h>

#include "TempSaveDir.h"
#include "engine/core/Log.h"
#include "engine/save/SaveCodec.h"
#include "engine/save/SaveFile.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

using engine::DateTime;
using engine::Log;
using engine::LogLevel;
using namespace engine::save;
namespace fs = std::filesystem;

namespace {
// googletest builds a new fixture object for each test, so the folder member is new each time and
// no save, backup or corrupt copy carries over to the next test.
class SaveFileTest : public testing::Test {
protected:
    // Capture spans the whole test body because many checks read the log. Tests that loop over
    // cases also clear it before each load.
    void SetUp() override { Log::StartCapture(); }
    void TearDown() override { Log::StopCapture(); }

    fs::path SavePath() const { return _dir / "save.json"; }
    fs::path BackupPath() const { return _dir / "save.json.bak"; }

    // Two flushes, so the file holds `current` and the backup holds `previous`.
    void WriteFileAndBackup(int previous, int current) {
        // The Load is there to bind the path, as an unbound SaveFile cannot flush. With (100, 200)
        // the first flush writes 100, then the second turns that file into the backup and writes
        // 200. A failed assertion returns from this helper only, not from the test that called it.
        SaveFile save;
        save.Load(SavePath());
        save.SetInt("money", previous);
        ASSERT_TRUE(save.Flush());
        save.SetInt("money", current);
        ASSERT_TRUE(save.Flush());
    }

    TempSaveDir _dir;
};

// The second record holds an object, a list and a null, so comparisons cover nested data and not
// just flat fields.
RecordList SampleQuests() {
    return {Record{{"id", 1}, {"progress", 0.5}, {"title", "Сокровища"}},
            Record{{"id", 2}, {"nested", {{"list", {1, 2, 3}}, {"none", nullptr}}}}};
}

// Every type once, each under its own key.
void FillAllTypes(SaveFile& save) {
    // The getter test picks its expected results by comparing key names with type names, so these
    // keys must keep the names of their types.
    save.SetInt("int", -7);
    save.SetFloat("float", 0.1f);
    save.SetBool("bool", true);
    // The text is itself JSON with quotes and also has non-ASCII letters, so it comes back intact
    // only if escaping and UTF-8 both work.
    save.SetString("string", "{\"itemType\":\"Pistol\",\"level\":3} ünïcødé");
    save.SetDateTime("datetime", DateTime(2024, 2, 29, 13, 14, 15, 16));
    save.SetRecords("records", SampleQuests());
}
}  // namespace

// Runs every getter against every key. For the key "int", GetInt gives -7 while the other five
// getters give their defaults; for "absent" all six do.
TEST_F(SaveFileTest, EachGetterSeesOnlyItsOwnTypeAndOtherwiseTheDefault) {
    SaveFile save;
    FillAllTypes(save);
    const DateTime defaultTime(2000, 1, 1);
    const RecordList defaultRecords = {Record{{"default", true}}};
    const char* keys[] = {"int", "float", "bool", "string", "datetime", "records", "absent"};
    for (const char* key : keys) {
        // A std::string makes the comparisons below compare text; comparing the raw pointer with a
        // literal would compare addresses.
        const std::string k = key;
        SCOPED_TRACE(k);
        EXPECT_EQ(save.GetInt(k, 99), k == "int" ? -7 : 99);
        EXPECT_EQ(save.GetFloat(k, 9.5f), k == "float" ? 0.1f : 9.5f);
        // The bool default is the opposite of the stored value, so a miss is visible.
        EXPECT_EQ(save.GetBool(k, false), k == "bool");
        EXPECT_EQ(save.GetString(k, "dflt"), k == "string" ? "{\"itemType\":\"Pistol\",\"level\":3} ünïcødé" : "dflt");
        EXPECT_EQ(save.GetDateTime(k, defaultTime),
                  k == "datetime" ? DateTime(2024, 2, 29, 13, 14, 15, 16) : defaultTime);
        EXPECT_EQ(save.GetRecords(k, defaultRecords), k == "records" ? SampleQuests() : defaultRecords);
        EXPECT_EQ(save.HasKey(k), k != "absent");
    }
    // Storing another type under a key replaces the value and its type.
    save.SetBool("int", false);
    EXPECT_EQ(save.GetInt("int", 5), 5);
    EXPECT_TRUE(save.DeleteKey("bool"));
    // DeleteKey reports whether there was something to remove, so the second call on the same key
    // returns false.
    EXPECT_FALSE(save.DeleteKey("bool"));
    EXPECT_FALSE(save.GetBool("bool", false));
}

TEST_F(SaveFileTest, FlushedValuesRoundTripThroughTheFile) {
    SaveFile save;
    // A missing file is a normal first start: the path is still bound, which lets the Flush below
    // create the file.
    EXPECT_EQ(save.Load(SavePath()), LoadOutcome::NoFile);
    FillAllTypes(save);
    save.SetInt("max", std::numeric_limits<int32_t>::max());
    save.SetInt("min", std::numeric_limits<int32_t>::min());
    save.SetString("empty", "");
    // An empty list is a stored value, distinct from an absent key. HasKey tells them apart after
    // the reload.
    save.SetRecords("noQuests", {});
    save.SetString("", "an empty key is a key");
    ASSERT_TRUE(save.Flush());

    SaveFile reloaded;
    EXPECT_EQ(reloaded.Load(SavePath()), LoadOutcome::Loaded);
    EXPECT_TRUE(SameValues(reloaded.Values(), save.Values()));
    EXPECT_EQ(reloaded.GetString("", "x"), "an empty key is a key");
    EXPECT_TRUE(reloaded.HasKey("noQuests"));
    // Neither the first load without a file nor the clean reload may log a warning or an error.
    EXPECT_EQ(Log::Count(LogLevel::Warning) + Log::Count(LogLevel::Error), 0);

    reloaded.DeleteKey("records");
    ASSERT_TRUE(reloaded.Flush());
    // The deletion must reach the disk: a flush that merged into the old file would bring the key
    // back here.
    EXPECT_FALSE(SaveFile(SavePath()).HasKey("records"));
}

TEST_F(SaveFileTest, FloatsRoundTripBitExact) {
    // These are values that a decimal text form easily loses: both zeros, the smallest denormal,
    // the float just above 1.0, infinities, and NaNs with different signs and payloads. The
    // literal 16777217 is 2^24 + 1, which a float cannot hold, so it is already rounded to
    // 16777216 here.
    const float values[] = {0.1f,
                            1.0f / 3.0f,
                            -0.0f,
                            0.0f,
                            FLT_MAX,
                            -FLT_MAX,
                            FLT_MIN,
                            std::numeric_limits<float>::denorm_min(),
                            16777217.0f,
                            std::bit_cast<float>(0x3f800001u),
                            INFINITY,
                            -INFINITY,
                            std::bit_cast<float>(0x7fc00000u),
                            std::bit_cast<float>(0xffc12345u),
                            std::bit_cast<float>(0x7f800001u)};
    SaveFile save;
    save.Load(SavePath());
    for (size_t i = 0; i < std::size(values); ++i) save.SetFloat("f" + std::to_string(i), values[i]);
    ASSERT_TRUE(save.Flush());
    SaveFile reloaded(SavePath());
    for (size_t i = 0; i < std::size(values); ++i) {
        const float got = reloaded.GetFloat("f" + std::to_string(i), 42.0f);
        // Bits are compared because == would accept -0.0 for 0.0 and would reject a NaN that came
        // back unchanged.
        EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(values[i])) << "index " << i;
    }
}

// Fixture files pin the format on disk. A round trip alone would still pass if writer and reader
// changed together, while existing saves stopped loading.
TEST_F(SaveFileTest, ReadsTheWrittenFormat) {
    SaveFile save;
    ASSERT_EQ(save.Load(fs::path(GAME_SOURCE_DIR) / "tests/fixtures/save/full.json"), LoadOutcome::Loaded);
    EXPECT_EQ(save.GetInt("money"), 1250);
    EXPECT_EQ(save.GetInt("premium"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(save.GetFloat("settingsSounds"), 0.1f);
    // The default is the opposite of the expected value, so a missing key would fail the check.
    EXPECT_FALSE(save.GetBool("settingsVibro", true));
    EXPECT_EQ(save.GetString("Pistol"), "{\"itemType\":\"Pistol\",\"level\":3,\"name\":\"Жé\"}");
    EXPECT_EQ(save.GetDateTime("questsResetTime", {}), DateTime(2024, 2, 29, 23, 59, 59, 999));
    const RecordList quests = save.GetRecords("quests");
    ASSERT_EQ(quests.size(), 2u);
    EXPECT_EQ(quests[1]["tags"][1]["b"], nullptr);

    SaveFile bits(fs::path(GAME_SOURCE_DIR) / "tests/fixtures/save/float-bits.json");
    EXPECT_EQ(std::bit_cast<uint32_t>(bits.GetFloat("nan")), 0x7fc00001u);
    EXPECT_EQ(bits.GetFloat("inf"), INFINITY);
    EXPECT_TRUE(std::signbit(bits.GetFloat("negZero", 1.0f)));
    EXPECT_EQ(bits.GetFloat("int"), 3.0f);
}

// Covers damage that makes the whole document unusable. Each case first flushes 100 and then 200,
// so a restored value of 100 shows that the data came from the backup.
TEST_F(SaveFileTest, DamagedFileIsMovedAsideAndTheBackupIsUsed) {
    const std::string good = "{\"version\":1,\"values\":{\"money\":{\"type\":\"int\",\"value\":5}}}";
    struct Case {
        const char* name;
        std::string content;
    };
    // 1e400 is beyond even a double and spoils the whole document, unlike the 1e39 of the next
    // test, which costs one value. In the UTF-8 case \xc3 opens a two-byte sequence that \x28
    // cannot continue. The literal before "ELF" is split because E would otherwise be read as
    // another hex digit of \x7f.
    const Case cases[] = {
        {"empty", ""},
        {"garbage", "\x7f" "ELF\x01\x02 not a save at all"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"truncated by one byte", good.substr(0, good.size() - 1)},
        {"NUL bytes", std::string(64, '\0')},
        {"JSON but not an object", "[1,2,3]"},
        {"no version", "{\"values\":{}}"},
        {"unknown version", "{\"version\":2,\"values\":{}}"},
        {"values not an object", "{\"version\":1,\"values\":[]}"},
        {"number overflow", "{\"version\":1,\"values\":{\"f\":{\"type\":\"float\",\"value\":1e400}}}"},
        {"nested too deeply", "{\"version\":1,\"values\":{\"q\":{\"type\":\"records\",\"value\":[" +
                                  std::string(200, '[') + std::string(200, ']') + "]}}}"},
        {"invalid UTF-8", "{\"version\":1,\"values\":{\"s\":{\"type\":\"string\",\"value\":\"\xc3\x28\"}}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case restarts the numbering, so the kept copy is corrupt-1 each time.
        TempSaveDir dir;
        const fs::path path = dir / "save.json";
        {
            SaveFile save;
            save.Load(path);
            save.SetInt("money", 100);
            ASSERT_TRUE(save.Flush());
            save.SetInt("money", 200);
            ASSERT_TRUE(save.Flush());
        }
        TempSaveDir::Write(path, c.content);
        // Drops messages of earlier cases, which could otherwise satisfy the Contains checks
        // below.
        Log::ClearCaptured();

        SaveFile save;
        EXPECT_EQ(save.Load(path), LoadOutcome::RestoredFromBackup);
        EXPECT_EQ(save.GetInt("money"), 100);
        // Restoring fills only the cache. The damaged file has been renamed away and nothing
        // stands at the save path until the next flush.
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(TempSaveDir::Read(dir / "save.json.corrupt-1"), c.content);
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "is unreadable"));
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "restored the save from the backup"));
    }
}

// One value that does not decode costs only that value: the others load, the key is named in a
// warning, and the file as it was read is kept beside it.
TEST_F(SaveFileTest, OneBadValueIsDroppedTheRestLoadAndTheOriginalIsKept) {
    // Each entry is valid JSON that fails only when its value is decoded. 2147483648 is one above
    // the int32 maximum, 1e39 fits a double but exceeds the float maximum of about 3.4e38, the
    // last digit of 0x7fc0000g is not hexadecimal, and 2023 has no 29 February.
    const struct {
        const char* name;
        const char* entry;
    } cases[] = {
        {"int too large", "{\"type\":\"int\",\"value\":2147483648}"},
        {"int that is a fraction", "{\"type\":\"int\",\"value\":1.5}"},
        {"float out of range", "{\"type\":\"float\",\"value\":1e39}"},
        {"bad float bits", "{\"type\":\"float\",\"value\":\"0x7fc0000g\"}"},
        {"unknown type", "{\"type\":\"long\",\"value\":1}"},
        {"missing value", "{\"type\":\"int\"}"},
        {"bad date", "{\"type\":\"datetime\",\"value\":\"2023-02-29T00:00:00.000\"}"},
        {"record not an object", "{\"type\":\"records\",\"value\":[1]}"},
        {"entry not an object", "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempSaveDir dir;
        const fs::path path = dir / "save.json";
        // The bad entry comes first, so the ten good ones, k0 = 0 up to k9 = 63, load only if
        // decoding carries on after a failure.
        std::string content = "{\"version\":1,\"values\":{\"bad\":" + std::string(c.entry);
        for (int i = 0; i < 10; ++i)
            content += ",\"k" + std::to_string(i) + "\":{\"type\":\"int\",\"value\":" + std::to_string(i * 7) + "}";
        content += "}}";
        TempSaveDir::Write(path, content);
        Log::ClearCaptured();

        SaveFile save;
        // The outcome stays Loaded, so a caller learns of the dropped value only through the
        // warning and the kept copy.
        EXPECT_EQ(save.Load(path), LoadOutcome::Loaded);
        EXPECT_EQ(save.Values().size(), 10u);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(save.GetInt("k" + std::to_string(i), -1), i * 7);
        EXPECT_FALSE(save.HasKey("bad"));
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "key \"bad\""));
        EXPECT_EQ(TempSaveDir::Read(dir / "save.json.corrupt-1"), content);
        // The next flush writes the good values; the kept copy stays as it was.
        ASSERT_TRUE(save.Flush());
        EXPECT_EQ(SaveFile(path).Values().size(), 10u);
        EXPECT_EQ(TempSaveDir::Read(dir / "save.json.corrupt-1"), content);
    }
}

TEST_F(SaveFileTest, DamagedFileWithoutAGoodBackupStartsEmptyAndKeepsEveryBadFile) {
    TempSaveDir::Write(SavePath(), "{\"version\":1,\"val");
    SaveFile save;
    EXPECT_EQ(save.Load(SavePath()), LoadOutcome::StartedEmpty);
    EXPECT_TRUE(save.Values().empty());
    EXPECT_EQ(TempSaveDir::Read(_dir / "save.json.corrupt-1"), "{\"version\":1,\"val");
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "starting with an empty save"));

    // A second damaged file and a damaged backup: nothing is overwritten, both are kept.
    TempSaveDir::Write(SavePath(), "second");
    TempSaveDir::Write(BackupPath(), "backup");
    // Loading again with the same object is allowed. The number goes up to the first free one,
    // here corrupt-2, so the earlier copy survives.
    EXPECT_EQ(save.Load(SavePath()), LoadOutcome::StartedEmpty);
    EXPECT_EQ(TempSaveDir::Read(_dir / "save.json.corrupt-1"), "{\"version\":1,\"val");
    EXPECT_EQ(TempSaveDir::Read(_dir / "save.json.corrupt-2"), "second");
    // The backup's copies are named after the backup file and so are numbered apart from those of
    // the save.
    EXPECT_EQ(TempSaveDir::Read(_dir / "save.json.bak.corrupt-1"), "backup");

    // The empty save can be written and read again.
    save.SetInt("money", 3);
    ASSERT_TRUE(save.Flush());
    EXPECT_EQ(SaveFile(SavePath()).GetInt("money"), 3);
}

TEST_F(SaveFileTest, FlushKeepsThePreviousFileAsBackup) {
    WriteFileAndBackup(100, 200);
    // Taken while the file holds 200, to prove below that the backup is byte for byte the file
    // that the flush replaced.
    const std::string previous = TempSaveDir::Read(SavePath());
    SaveFile save(SavePath());
    save.SetInt("money", 300);
    ASSERT_TRUE(save.Flush());
    EXPECT_EQ(TempSaveDir::Read(BackupPath()), previous);
    SaveFile backup;
    // A backup is a complete save in its own right and loads by its path like any other.
    EXPECT_EQ(backup.Load(BackupPath()), LoadOutcome::Loaded);
    EXPECT_EQ(backup.GetInt("money"), 200);
    EXPECT_EQ(SaveFile(SavePath()).GetInt("money"), 300);
    EXPECT_FALSE(fs::exists(_dir / "save.json.tmp"));

    // A missing file falls back to the backup as well.
    fs::remove(SavePath());
    EXPECT_EQ(save.Load(SavePath()), LoadOutcome::RestoredFromBackup);
    // The object still had 300 cached, so 200 shows that Load replaces the cache rather than
    // adding to it.
    EXPECT_EQ(save.GetInt("money"), 200);
}

TEST_F(SaveFileTest, StoresWithoutAFlushAreLostAndOnlyThey) {
    {
        // The inner scope destroys the object with changes pending; a destructor that flushed
        // would make this test fail.
        SaveFile save(SavePath());
        save.SetInt("money", 10);
        save.SetString("Pistol", "{\"level\":1}");
        ASSERT_TRUE(save.Flush());
        save.SetInt("money", 20);
        save.SetInt("keys", 4);
        save.DeleteKey("Pistol");
        // Dropped without a flush, as a killed process would.
    }
    SaveFile next(SavePath());
    EXPECT_EQ(next.GetInt("money"), 10);
    EXPECT_FALSE(next.HasKey("keys"));
    EXPECT_EQ(next.GetString("Pistol"), "{\"level\":1}");
}

TEST_F(SaveFileTest, FailedFlushIsReportedAndKeepsTheCache) {
    // Without a path there is nowhere to write, so Flush returns false and logs an error.
    SaveFile unbound;
    EXPECT_FALSE(unbound.Flush());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "SaveFile.Flush: no save file was loaded"));

    // The folder cannot exist: a file holds its name.
    TempSaveDir::Write(_dir / "blocker", "x");
    SaveFile save(_dir / "blocker" / "save.json");
    save.SetInt("money", 7);
    EXPECT_FALSE(save.Flush());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "SaveFile.Flush: the save file"));
    // The value stays cached after the failure, so a later flush can still write it.
    EXPECT_EQ(save.GetInt("money"), 7);

    // The save's own name taken by a folder: the rename fails and the temporary file is cleaned up.
    SaveFile blocked(SavePath());
    // Made after the constructor has run, so the load sees no file and only the flush meets the
    // folder. The inner folder makes it possible to check that the failed flush removed nothing.
    fs::create_directories(SavePath() / "inside");
    blocked.SetInt("money", 8);
    EXPECT_FALSE(blocked.Flush());
    EXPECT_FALSE(fs::exists(_dir / "save.json.tmp"));
    EXPECT_TRUE(fs::exists(SavePath() / "inside"));
}

TEST_F(SaveFileTest, LeftoverTemporaryFileDoesNotStopAFlush) {
    TempSaveDir::Write(_dir / "save.json.tmp", "half-written junk");
    // A dangling link: writing through this name would create "elsewhere", which the last check of
    // the test rules out.
    fs::create_symlink(_dir / "elsewhere", _dir / "save.json.bak.new");
    SaveFile save(SavePath());
    save.SetInt("money", 1);
    ASSERT_TRUE(save.Flush());
    // The first flush had no earlier save to keep, so a second one is needed before a backup
    // holding 1 exists.
    save.SetInt("money", 2);
    ASSERT_TRUE(save.Flush());
    EXPECT_EQ(SaveFile(SavePath()).GetInt("money"), 2);
    EXPECT_EQ(SaveFile(BackupPath()).GetInt("money"), 1);
    EXPECT_FALSE(fs::exists(_dir / "elsewhere"));
}

TEST_F(SaveFileTest, SettersRefuseWhatCouldNotBeWrittenBack) {
    SaveFile save(SavePath());
    Record deep = Record::object();
    Record* at = &deep;
    // Each step hangs a new object under the last one, and the root counts too: with a limit of 3
    // the loop would build 4 nested objects, one too many.
    for (int i = 0; i < SaveCodec::kMaxRecordDepth; ++i) at = &((*at)["d"] = Record::object());
    struct Case {
        const char* name;
        bool stored;
    };
    // The setters run while this array is being filled, before any check. \xff never occurs in
    // UTF-8, \xc0\xaf is an overlong form of a slash, and \xed\xa0\x80 encodes a surrogate.
    const Case cases[] = {
        {"text not UTF-8", save.SetString("s", "\xff\xfe")},
        {"key not UTF-8", save.SetInt("\xc0\xaf", 1)},
        {"record not an object", save.SetRecords("r", {Record::array()})},
        {"record with NaN", save.SetRecords("r", {Record{{"x", NAN}}})},
        {"record with a bad text", save.SetRecords("r", {Record{{"x", "\xed\xa0\x80"}}})},
        {"record too deep", save.SetRecords("r", {deep})},
    };
    for (const auto& c : cases) EXPECT_FALSE(c.stored) << c.name;
    EXPECT_TRUE(save.Values().empty());
    // Exactly one error per refused store, so a setter that logged twice or stayed silent would be
    // noticed.
    EXPECT_EQ(Log::Count(LogLevel::Error), int(std::size(cases)));

    // One level less is fine, and it is read back after a flush.
    Record shallower = Record::object();
    at = &shallower;
    for (int i = 0; i < SaveCodec::kMaxRecordDepth - 1; ++i) at = &((*at)["d"] = Record::object());
    ASSERT_TRUE(save.SetRecords("r", {shallower}));
    ASSERT_TRUE(save.Flush());
    EXPECT_EQ(SaveFile(SavePath()).GetRecords("r"), RecordList{shallower});
}
