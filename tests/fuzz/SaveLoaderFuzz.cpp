// libFuzzer target for the save loader: any bytes must load without a crash, and whatever the
// decoder accepts must be written back and read again unchanged, through a real file as well.
#include "engine/core/Log.h"
#include "engine/save/SaveCodec.h"
#include "engine/save/SaveFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace engine::save;
namespace fs = std::filesystem;

namespace {
// Aborting is what libFuzzer sees as a crash, so a broken rule is reported together with the input
// that broke it.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "SaveLoaderFuzz: %s\n", what);
    std::abort();
}

// The folder is created on the first call and shared by later ones. Each process gets its own, so
// parallel fuzzing jobs do not touch each other's files.
const fs::path& WorkDir() {
    static const fs::path dir = [] {
        const char* base = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/save-fuzz-XXXXXX";
        // mkdtemp writes the chosen name over the X characters, so pattern holds the real path
        // afterwards.
        if (!mkdtemp(pattern.data())) Fail("mkdtemp failed");
        return fs::path(pattern);
    }();
    return dir;
}

void ClearWorkDir() {
    for (const auto& entry : fs::directory_iterator(WorkDir())) fs::remove_all(entry.path());
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    // Called before atexit so that the static path is built first. Exit runs in reverse order, so
    // the handler still finds it alive.
    WorkDir();
    std::atexit([] {
        // With an error code, a failed removal does not throw during exit.
        std::error_code ec;
        fs::remove_all(WorkDir(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built with an explicit size, so zero bytes in the input are kept.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto decoded = SaveCodec::Decode(text, error);
    if (decoded) {
        for (const auto& [key, value] : *decoded) {
            if (!SaveCodec::IsValidText(key)) Fail("accepted a key that is not UTF-8");
            // Values of other types give a null pointer here and skip the record check.
            if (auto* records = std::get_if<RecordList>(&value))
                for (const auto& r : *records)
                    if (std::string why; !SaveCodec::IsValidRecord(r, why)) Fail("accepted a record it cannot write");
        }
        const std::string encoded = SaveCodec::Encode(*decoded);
        const auto again = SaveCodec::Decode(encoded, error);
        if (!again) Fail("its own output does not decode");
        if (!SameValues(*again, *decoded)) Fail("the values changed through a write and a read");
        // Compares the bytes, which is stricter than the comparison of values before it.
        if (SaveCodec::Encode(*again) != encoded) Fail("the written form is not stable");
    } else if (error.empty()) {
        Fail("a rejection without a reason");
    }

    // The file path: a damaged file is moved aside with its bytes intact, a good one reloads.
    const fs::path path = WorkDir() / "save.json";
    {
        // The inner scope closes the stream, so the bytes are written out before Load opens the
        // file.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), std::streamsize(text.size()));
    }
    SaveFile save;
    const LoadOutcome outcome = save.Load(path);
    if (decoded) {
        if (outcome != LoadOutcome::Loaded) Fail("a good file did not load");
        if (!SameValues(save.Values(), *decoded)) Fail("the file loaded other values than the text");
        save.SetSyncToDisk(false);
        if (!save.Flush()) Fail("a loaded save could not be flushed");
        // A new SaveFile reads from disk, so nothing held in memory by save can hide a bad write.
        if (!SameValues(SaveFile(path).Values(), *decoded)) Fail("the flushed file reads back differently");
    } else {
        if (outcome != LoadOutcome::StartedEmpty || !save.Values().empty()) Fail("a bad file did not start empty");
        // The suffix is 1 because the folder is emptied after each input, leaving no earlier
        // damaged copy.
        std::ifstream in(WorkDir() / "save.json.corrupt-1", std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (kept != text || fs::exists(path)) Fail("the bad file was not moved aside intact");
    }
    ClearWorkDir();
    return 0;
}
