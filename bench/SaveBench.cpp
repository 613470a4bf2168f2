// Save flush and load of a full game save: every key of the game's table, ten item records of
// about 300 bytes and six quest records.
#include <benchmark/benchmark.h>

#include "engine/save/SaveCodec.h"
#include "engine/save/SaveFile.h"

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace engine::save;
namespace fs = std::filesystem;

namespace {
// Owns a temporary directory for the length of one benchmark. Declare it before the SaveFile that
// writes into it, so that the file object is destroyed first and the directory is removed last.
class BenchDir {
public:
    BenchDir() {
        std::string pattern = (fs::temp_directory_path() / "save-bench-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
        // buffer.
        if (mkdtemp(pattern.data())) _dir = pattern;
    }
    ~BenchDir() {
        // The error_code overload reports failure instead of throwing, since an exception leaving
        // a destructor would end the program.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    fs::path SavePath() const { return _dir / "save.json"; }

private:
    fs::path _dir;
};

std::string ItemText(const char* type, int i) {
    std::string text = "{\"itemType\":\"" + std::string(type) + "\",\"rarity\":\"Epic\",\"level\":" +
                       std::to_string(10 + i) +
                       ",\"name\":\"Item name\",\"icon\":\"Icons/Item\",\"stats\":[{\"kind\":\"Damage\",\"value\":" +
                       std::to_string(120.5 + i) + "},{\"kind\":\"Health\",\"value\":" + std::to_string(250 + i) +
                       "},{\"kind\":\"CritChance\",\"value\":0.15}],\"perks\":[\"Vampirism\",\"Ricochet\"]";
    // The 10 is the length of the pad field's own punctuation, 8 characters before the value and 2
    // after it. A text of 220 gets 70 fillers and ends at 220 + 8 + 70 + 2 = 300. From 290 upwards
    // the comparison picks zero, which keeps the unsigned subtraction from wrapping.
    text += ",\"pad\":\"" + std::string(300 > text.size() + 10 ? 300 - text.size() - 10 : 0, 'x') + "\"}";
    return text;
}

void FillFullSave(SaveFile& save) {
    // A fixed moment instead of the clock keeps the saved data the same in every run.
    const engine::DateTime now(2024, 6, 1, 12, 30, 15, 250);
    const char* items[] = {"Head", "Torso", "Legs", "Gloves", "Vest", "Boots", "Pistol", "Shotgun", "Rifle", "Grenade"};
    for (int i = 0; i < 10; ++i) save.SetString(items[i], ItemText(items[i], i));
    const char* ints[] = {"money", "premium", "keys", "enemyLevel", "world", "areaIndex", "probabilityLevel",
                          "indexBoss", "chestLevel", "keysGeneratedToday", "keysClaimedToday", "trainingProgress"};
    for (int i = 0; i < 12; ++i) save.SetInt(ints[i], 1000 * i + 7);
    save.SetBool("probabilityBool", true);
    save.SetBool("settingsVibro", true);
    save.SetBool("rateUs", true);
    save.SetBool("rateUsLoveIt", false);
    save.SetFloat("settingsMusic", 0.8f);
    save.SetFloat("settingsSounds", 0.65f);
    const char* times[] = {"probabilityLevelTime", "questsResetTime", "lastKeysResetTime", "lastKeyGenerationTime",
                           "rateUsPenalty", "shopFreeMoney", "shopFreeDiamonds", "shopFreeKeys"};
    for (int i = 0; i < 8; ++i) save.SetDateTime(times[i], now.AddSeconds(3600.0 * i));
    RecordList quests;
    for (int i = 0; i < 6; ++i)
        quests.push_back(Record{{"type", "KillEnemies"}, {"target", 50 + i}, {"progress", 12 * i},
                                {"reward", {{"currency", "Money"}, {"amount", 500}}}, {"claimed", i % 2 == 0}});
    save.SetRecords("quests", quests);
}

// Writes the file through a SaveFile that is gone on return, so a later load has only the disk to
// read from.
void PrepareSave(const fs::path& path, bool sync) {
    SaveFile save(path);
    save.SetSyncToDisk(sync);
    FillFullSave(save);
    save.Flush();
}
}  // namespace

static void BM_SaveFlush(benchmark::State& state) {
    const bool sync = state.range(0) != 0;
    BenchDir dir;
    SaveFile save(dir.SavePath());
    save.SetSyncToDisk(sync);
    FillFullSave(save);
    // The full save is written once before timing, so the loop measures rewriting an existing file
    // and not creating the first one.
    save.Flush();
    int i = 0;
    for (auto _ : state) {
        // Money starts at 7 and then takes 1, 2, 3 and so on, so its value differs from the
        // previous one at every flush.
        save.SetInt("money", ++i);
        if (!save.Flush()) state.SkipWithError("flush failed");
    }
    state.counters["keys"] = double(save.Values().size());
    state.counters["bytes"] = double(fs::file_size(dir.SavePath()));
}
BENCHMARK(BM_SaveFlush)->ArgName("fsync")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

static void BM_SaveEncode(benchmark::State& state) {
    SaveFile save;
    FillFullSave(save);
    // This SaveFile was given no path and is never flushed, so only the encoding of the values is
    // timed.
    for (auto _ : state) benchmark::DoNotOptimize(SaveCodec::Encode(save.Values()));
}
BENCHMARK(BM_SaveEncode)->Unit(benchmark::kMicrosecond);

static void BM_SaveLoad(benchmark::State& state) {
    BenchDir dir;
    PrepareSave(dir.SavePath(), false);
    for (auto _ : state) {
        // A new object per pass makes each load start from an empty save; its construction and
        // destruction are part of the time.
        SaveFile save;
        if (save.Load(dir.SavePath()) != LoadOutcome::Loaded) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(save.GetInt("money"));
    }
}
BENCHMARK(BM_SaveLoad)->Unit(benchmark::kMicrosecond);
