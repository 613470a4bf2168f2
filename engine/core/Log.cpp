/*
 * Routes each message to stderr, to an in-memory list, or to both, according to one state shared
 * by the whole program. Contains and Count search only the captured list, so they see nothing that
 * was written outside a capture.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
struct LogState {
    bool capturing = false;
    bool echo = false;
    LogLevel printLevel = LogLevel::Info;
    std::vector<LogEntry> captured;
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string message) {
    auto& s = State();
    // During a capture echo alone decides: an Info entry is echoed even if the print level is
    // Error.
    bool print = s.capturing ? s.echo : level >= s.printLevel;
    if (print) std::fprintf(stderr, "[%s] %s\n", ToString(level), message.c_str());
    if (s.capturing) s.captured.push_back({level, std::move(message)});
}

void Log::StartCapture(bool echo) {
    auto& s = State();
    s.capturing = true;
    s.echo = echo;
    s.captured.clear();
}
// The entries stay readable after this, until the next StartCapture or ClearCaptured empties the
// list.
void Log::StopCapture() { State().capturing = false; }
const std::vector<LogEntry>& Log::Captured() { return State().captured; }
void Log::ClearCaptured() { State().captured.clear(); }
bool Log::Contains(LogLevel level, std::string_view fragment) {
    for (auto& e : State().captured)
        if (e.level == level && e.message.find(fragment) != std::string::npos) return true;
    return false;
}
int Log::Count(LogLevel level) {
    int n = 0;
    for (auto& e : State().captured) n += e.level == level;
    return n;
}
void Log::SetPrintLevel(LogLevel level) { State().printLevel = level; }

}  // namespace engine
