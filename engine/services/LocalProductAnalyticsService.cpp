/*
 * Keeps analytics events in memory and, when a file path was given, appends them to that file as
 * one JSON object per line. Writing lags one event behind: LogEvent leaves the new record pending,
 * and the next LogEvent, a Flush or the destructor writes it. That delay lets a Flush mark the
 * event just before it. If the file cannot be opened, writing stops for the life of the object
 * while the list in memory goes on.
 */
#include "engine/services/LocalProductAnalyticsService.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <fmt/format.h>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

// An empty clock is replaced by LocalTimeNow, because LogEvent calls _clock without a check.
LocalProductAnalyticsService::LocalProductAnalyticsService(std::filesystem::path file, Clock clock)
    : _file(std::move(file)), _clock(clock ? std::move(clock) : Clock(&LocalTimeNow)) {}

LocalProductAnalyticsService::~LocalProductAnalyticsService() { WritePending(); }

void LocalProductAnalyticsService::Start() {
    if (_started) return;
    _started = true;
    if (_file.empty())
        Log::Info("Local analytics: events are kept in memory on this device; nothing is sent anywhere.");
    else
        Log::Info("Local analytics: events are recorded in \"{0}\" on this device; nothing is sent anywhere.", _file.string());
}

void LocalProductAnalyticsService::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
    // Has to come before the trim: _pending is an index, and erasing from the front would make it
    // point at another record.
    WritePending();
    // Trimmed a tenth at a time, so a long session costs neither unbounded memory nor a shift of
    // the whole list per event.
    if (_records.size() >= kMaxRecords) _records.erase(_records.begin(), _records.begin() + long(kMaxRecords / 10));
    // Sequence numbers keep rising when old records are trimmed, so a record's number is not its
    // index.
    _records.push_back(Record{_nextSequence++, _clock(), name, parameters, false});
    _pending = _records.size() - 1;
}

void LocalProductAnalyticsService::Flush() {
    // Marks only an event not yet written. A second Flush in a row finds none pending and just
    // flushes the stream.
    if (_pending) _records[*_pending].flush = true;
    WritePending();
    if (_out.is_open()) _out.flush();
}

void LocalProductAnalyticsService::WritePending() {
    if (!_pending) return;
    const Record& record = _records[*_pending];
    // Cleared before the early returns, so each record is handled once even with no file to write
    // to.
    _pending.reset();
    if (_file.empty() || _fileFailed) return;
    if (!_out.is_open() && !OpenFile()) return;
    const std::string line = ToJsonLine(record);
    _out << line << '\n';
    _fileBytes += line.size() + 1;
    // Checked after writing, so the line that crosses the limit still ends up in the old file.
    if (_fileBytes > kMaxFileBytes) {
        // One older generation is kept; the next line starts a new file.
        _out.close();
        std::filesystem::path old = _file;
        old += ".1";
        std::error_code ec;
        // On POSIX this replaces an older ".1" file. If it fails, the next line reopens the same
        // file, OpenFile counts its real size again, and the rename is retried after that write.
        std::filesystem::rename(_file, old, ec);
        if (ec) Log::Warning("Local analytics: cannot rename \"{0}\": {1}.", _file.string(), ec.message());
        _fileBytes = 0;
    }
}

bool LocalProductAnalyticsService::OpenFile() {
    std::error_code ec;
    // An error here is not checked, as it shows up in the open that follows.
    std::filesystem::create_directories(_file.parent_path(), ec);
    _out.open(_file, std::ios::app);
    if (!_out) {
        _fileFailed = true;
        Log::Warning("Local analytics: cannot write \"{0}\"; events stay in memory.", _file.string());
        return false;
    }
    // Append mode may continue a file from an earlier run, so counting starts from its present
    // size.
    _fileBytes = std::filesystem::file_size(_file, ec);
    if (ec) _fileBytes = 0;
    return true;
}

std::string LocalProductAnalyticsService::ToJsonLine(const Record& record) {
    nlohmann::ordered_json line;
    line["seq"] = record.sequence;
    line["time"] = record.localTime;
    line["name"] = record.name;
    // An array of objects rather than one object, so repeated keys survive and the sender's order
    // is kept.
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const auto& [key, value] : record.parameters) {
        nlohmann::ordered_json p;
        p["key"] = key;
        if (const auto* text = std::get_if<std::string>(&value)) {
            p["type"] = "string";
            p["value"] = *text;
        } else {
            p["type"] = "int";
            p["value"] = std::get<int32_t>(value);
        }
        params.push_back(std::move(p));
    }
    line["params"] = std::move(params);
    line["flush"] = record.flush;
    // Invalid UTF-8 in a name or value must not throw out of the service.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string LocalProductAnalyticsService::LocalTimeNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    // Keeps only the part within the second: 1234567 ms leaves 567.
    int millis = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the additions; 45 ms prints as ".045". No
    // zone offset is written.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour, local.tm_min, local.tm_sec, millis);
}

}  // namespace engine
