#include <gtest/gtest.h>

#include "TempSaveDir.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/save/SaveFile.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine::save;
namespace fs = std::filesystem;

namespace {
const char* const kKeys[] = {"generation", "money", "text", "quests", "time", "volume", "odd"};

// The whole content of generation g; sizes and key sets change with g so that a torn or mixed
// file cannot pass for a whole one.
void Fill(SaveFile& save, int g) {
    for (const char* key : kKeys) save.DeleteKey(key);
    save.SetInt("generation", g);
    save.SetInt("money", g * 7);
    save.SetString("text", std::string(size_t(50 + g * 37 % 900), char('a' + g % 26)));
    RecordList quests;
    for (int i = 0; i < g % 7; ++i) quests.push_back(Record{{"id", i}, {"generation", g}});
    save.SetRecords("quests", quests);
    save.SetDateTime("time", engine::DateTime(2024, 1, 1).AddSeconds(g));
    save.SetFloat("volume", float(g) * 0.25f);
    if (g % 2) save.SetBool("odd", true);
}

bool IsWholeGeneration(const SaveFile& save, int& generation) {
    generation = save.GetInt("generation", -1);
    SaveFile expected;
    Fill(expected, generation);
    return SameValues(save.Values(), expected.Values());
}

bool ReadByte(int fd) {
    char c;
    while (true) {
        const ssize_t n = read(fd, &c, 1);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}
}  // namespace

// A child flushes in a loop and is killed at a random moment; each following load must see one
// whole generation, never an error and never a mix of two.
TEST(SaveCrashSafety, KilledFlushLeavesThePreviousOrTheNewContentWhole) {
    TempSaveDir dir;
    const fs::path path = dir / "save.json";
    {
        SaveFile save(path);
        Fill(save, 0);
        ASSERT_TRUE(save.Flush());
    }
    engine::Random::ClearScript();
    engine::Random::InitState(20240229);
    int lastSeen = 0;
    int advanced = 0;
    for (int round = 0; round < 200; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            engine::Log::SetPrintLevel(engine::LogLevel::Error);
            SaveFile save(path);
            int g = save.GetInt("generation", -1);
            while (true) {
                Fill(save, ++g);
                if (!save.Flush()) _exit(3);
                const char done = 1;
                if (write(pipeFds[1], &done, 1) != 1) _exit(4);
            }
        }
        close(pipeFds[1]);
        // Let a few flushes finish, then kill after a random spin so the kill lands anywhere,
        // mid-write and mid-rename included.
        const int acknowledged = engine::Random::Range(0, 3);
        bool childAlive = true;
        for (int i = 0; i < acknowledged && childAlive; ++i) childAlive = ReadByte(pipeFds[0]);
        volatile int spin = 0;
        const int spins = engine::Random::Range(0, 200000);
        for (int i = 0; i < spins; ++i) spin = spin + 1;
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeFds[0]);
        ASSERT_TRUE(childAlive) << "the child stopped by itself in round " << round << " with status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

        engine::Log::StartCapture();
        SaveFile save;
        const LoadOutcome outcome = save.Load(path);
        const bool quiet = engine::Log::Captured().empty();
        engine::Log::StopCapture();
        ASSERT_EQ(outcome, LoadOutcome::Loaded) << "round " << round;
        ASSERT_TRUE(quiet) << "round " << round;
        int generation = -1;
        ASSERT_TRUE(IsWholeGeneration(save, generation)) << "round " << round << ", generation " << generation;
        ASSERT_GE(generation, lastSeen + acknowledged) << "round " << round;
        if (fs::exists(SaveFile::BackupPathFor(path))) {
            SaveFile backup;
            ASSERT_EQ(backup.Load(SaveFile::BackupPathFor(path)), LoadOutcome::Loaded) << "round " << round;
            int backupGeneration = -1;
            ASSERT_TRUE(IsWholeGeneration(backup, backupGeneration)) << "round " << round;
            ASSERT_LE(backupGeneration, generation);
        }
        advanced += generation > lastSeen;
        lastSeen = generation;
    }
    // Most rounds finished at least one flush before the kill.
    EXPECT_GT(advanced, 100);
    for (const auto& entry : fs::directory_iterator(dir.Dir()))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
}
