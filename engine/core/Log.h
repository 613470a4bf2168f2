#pragma once
// The developer log: information, warning and error lines with "{0}"-style formatting.
// Tests capture what is logged instead of printing it.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

class Log {
public:
    template <class... A>
    static void Info(std::string_view format, const A&... args) { Write(LogLevel::Info, Format(format, args...)); }
    template <class... A>
    static void Warning(std::string_view format, const A&... args) { Write(LogLevel::Warning, Format(format, args...)); }
    template <class... A>
    static void Error(std::string_view format, const A&... args) { Write(LogLevel::Error, Format(format, args...)); }

    static void Write(LogLevel level, std::string message);

    // Formats "{0}"-style text; a malformed pattern yields the pattern itself rather than throwing.
    template <class... A>
    static std::string Format(std::string_view format, const A&... args) {
        if constexpr (sizeof...(A) == 0) {
            return std::string(format);
        } else {
            try {
                return fmt::format(fmt::runtime(format), args...);
            } catch (const fmt::format_error&) {
                return std::string(format);
            }
        }
    }

    // While capturing, entries are kept in memory (and still printed when echo is on).
    static void StartCapture(bool echo = false);
    static void StopCapture();
    static const std::vector<LogEntry>& Captured();
    static void ClearCaptured();
    static bool Contains(LogLevel level, std::string_view fragment);
    static int Count(LogLevel level);

    // Minimum level printed to stderr when not capturing.
    static void SetPrintLevel(LogLevel level);
};

const char* ToString(LogLevel level);

}  // namespace engine
