#pragma once
// The product-analytics service of the desktop build: nothing is sent anywhere. Every event is
// kept in memory and written as one JSON line (sequence, local time, name, ordered parameters
// with their types, flush flag) to a file in the user's data folder. An event's line is written
// when the next event comes or a flush is asked, so that the line can say whether a flush
// followed it. At most the last kMaxRecords events stay in memory, and a file that passes
// kMaxFileBytes is renamed "<file>.1" (replacing an older one) and a new file begun.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/IProductAnalyticsService.h"

namespace engine {

class LocalProductAnalyticsService : public IProductAnalyticsService {
public:
    static constexpr const char* FileName = "analytics_events.jsonl";
    static constexpr size_t kMaxRecords = 10000;
    static constexpr uintmax_t kMaxFileBytes = 8u << 20;

    struct Record {
        uint64_t sequence = 0;
        std::string localTime;
        std::string name;
        AnalyticsParameters parameters;
        bool flush = false;
    };
    // Local date-time text, "YYYY-MM-DDTHH:MM:SS.mmm".
    using Clock = std::function<std::string()>;

    // An empty file path keeps the events in memory only; an empty clock reads the device's.
    explicit LocalProductAnalyticsService(std::filesystem::path file, Clock clock = {});
    ~LocalProductAnalyticsService() override;

    void Start() override;
    bool Started() const override { return _started; }
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    void Flush() override;

    const std::vector<Record>& Records() const { return _records; }
    const std::filesystem::path& FilePath() const { return _file; }
    static std::string ToJsonLine(const Record& record);
    static std::string LocalTimeNow();

private:
    void WritePending();
    bool OpenFile();

    std::filesystem::path _file;
    Clock _clock;
    std::ofstream _out;
    bool _fileFailed = false;
    uintmax_t _fileBytes = 0;
    bool _started = false;
    uint64_t _nextSequence = 1;
    std::vector<Record> _records;
    std::optional<size_t> _pending;  // index of the record whose line is not yet written
};

}  // namespace engine
