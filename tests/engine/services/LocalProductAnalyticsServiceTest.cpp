/*
 * Checks an event recorder that numbers events, keeps them in memory and, given a path, writes
 * them as JSON lines. A line carries a flag telling whether a flush followed its event, so the
 * newest event is held back from the file until that is known. Destroying the service writes the
 * one still held, which is why the tests close it in an inner block before reading the complete
 * file. A fixed clock makes the output predictable enough to compare whole lines.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/services/LocalProductAnalyticsService.h"
#include "support/ScratchFolder.h"

using engine::AnalyticsParameters;
using engine::LocalProductAnalyticsService;

namespace {
// A file that can't be opened gives an empty list, so the caller's size check fails rather than
// this helper.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
LocalProductAnalyticsService::Clock FixedClock() {
    return [] { return std::string("2026-03-01T10:20:30.456"); };
}
}  // namespace

TEST(LocalProductAnalyticsServiceTest, EachEventIsOneJsonLineWithOrderedTypedParametersAndItsFlushFlag) {
    engine::Log::StartCapture();
    ScratchFolder folder;
    // The test doesn't create "sub", so the service has to make the missing folder itself.
    auto file = folder.Path() / "sub" / LocalProductAnalyticsService::FileName;
    {
        LocalProductAnalyticsService service(file, FixedClock());
        service.Start();
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "nothing is sent anywhere"));
        service.LogEvent("rate_us", AnalyticsParameters{{"rate_result", int32_t(5)}});
        service.LogEvent("level_start", AnalyticsParameters{{"level_name", std::string("AREA 1-2")}, {"level_type", std::string("boss")}});
        // This marks the event just before it, number 2, with "flush":true. Events 1 and 3 keep
        // false.
        service.Flush();
        // The value is digits in a string, so it must be written as "3" in quotes with type
        // string. The int 5 above is written bare.
        service.LogEvent("chest_lvl", AnalyticsParameters{{"level", std::string("3")}});
        EXPECT_EQ(ReadLines(file).size(), 2u);  // the last line waits to learn whether a flush follows
    }
    auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              R"({"seq":1,"time":"2026-03-01T10:20:30.456","name":"rate_us","params":[{"key":"rate_result","type":"int","value":5}],"flush":false})");
    EXPECT_EQ(lines[1],
              R"({"seq":2,"time":"2026-03-01T10:20:30.456","name":"level_start","params":[{"key":"level_name","type":"string","value":"AREA 1-2"},{"key":"level_type","type":"string","value":"boss"}],"flush":true})");
    EXPECT_EQ(lines[2],
              R"({"seq":3,"time":"2026-03-01T10:20:30.456","name":"chest_lvl","params":[{"key":"level","type":"string","value":"3"}],"flush":false})");
    engine::Log::StopCapture();
}

TEST(LocalProductAnalyticsServiceTest, MemoryOnlyKeepsTheRecordsAndAnUnwritableFileDoesNotLoseThem) {
    engine::Log::StartCapture();
    // An empty path means memory only. Start is never called on this service, and events are
    // recorded all the same.
    LocalProductAnalyticsService memory({}, FixedClock());
    memory.LogEvent("a", {});
    memory.Flush();
    // A second flush with no new event changes nothing: "a" stays flushed, and the flag doesn't
    // carry over to "b".
    memory.Flush();
    memory.LogEvent("b", {});
    ASSERT_EQ(memory.Records().size(), 2u);
    EXPECT_TRUE(memory.Records()[0].flush);
    EXPECT_FALSE(memory.Records()[1].flush);
    EXPECT_EQ(memory.Records()[1].sequence, 2u);

    ScratchFolder folder;
    { std::ofstream(folder.Path() / "blocker") << "x"; }
    // "blocker" is a regular file used here as a folder, so the events file can't be created. The
    // service must log a warning and keep both records.
    LocalProductAnalyticsService blocked(folder.Path() / "blocker" / "events.jsonl", FixedClock());
    blocked.LogEvent("a", {});
    blocked.LogEvent("b", {});
    EXPECT_EQ(blocked.Records().size(), 2u);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "events stay in memory"));
    engine::Log::StopCapture();
}

// A long session keeps at most the last 10,000 events in memory, and a file past 8 MB is kept
// as one older generation beside a fresh file.
TEST(LocalProductAnalyticsServiceTest, MemoryAndFileStayBounded) {
    engine::Log::StartCapture();
    ScratchFolder folder;
    auto file = folder.Path() / LocalProductAnalyticsService::FileName;
    auto old = file;
    // The += appends to the file name itself, whereas / would have added a folder level.
    old += ".1";
    {
        // An older generation is already there, so the rollover has to replace it. The size check
        // at the end would fail if this short text had survived.
        std::ofstream(old) << "older generation\n";
        std::ofstream big(file);
        big << std::string(LocalProductAnalyticsService::kMaxFileBytes, 'x') << '\n';  // a long earlier session
    }
    {
        LocalProductAnalyticsService service(file, FixedClock());
        service.Start();
        for (int i = 0; i < 12345; ++i)
            service.LogEvent("enemy_killed", AnalyticsParameters{{"n", int32_t(i)}});
        ASSERT_LE(service.Records().size(), LocalProductAnalyticsService::kMaxRecords);
        // The lower bound leaves room for dropping old records in batches. After 12345 events, any
        // count from 9000 to 10000 passes.
        EXPECT_GE(service.Records().size(), LocalProductAnalyticsService::kMaxRecords * 9 / 10);
        // Sequence numbers count from 1 over all events, not over those still kept. The loop
        // counts from 0, so event 12345 carries the value 12344.
        EXPECT_EQ(service.Records().back().sequence, 12345u);
        EXPECT_EQ(std::get<int32_t>(service.Records().back().parameters[0].second), 12344);
    }
    // The first line written passed the limit: the big file became the one older generation.
    EXPECT_GT(std::filesystem::file_size(old), LocalProductAnalyticsService::kMaxFileBytes);
    // Event 1 went into the big file before it was moved aside, leaving 12345 - 1 = 12344 lines in
    // the fresh one.
    auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 12344u);  // every later event, each on its line
    EXPECT_NE(lines.back().find("\"value\":12344"), std::string::npos);
    engine::Log::StopCapture();
}
