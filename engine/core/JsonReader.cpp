/*
 * Loads data files and looks up members in the parsed document, logging whatever does not fit.
 * Object, Array and the header's Get and Optional find their value through Member; a mismatch goes
 * through WrongType to Problem, which counts and logs it. Object and Array return references,
 * either into the caller's document or to a shared empty value, so the document must outlive what
 * they return.
 */
#include "engine/core/JsonReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::optional<nlohmann::json> JsonReader::ReadFile(const std::filesystem::path& path) {
    std::string error;
    std::optional<nlohmann::json> doc = ReadFile(path, error);
    if (!doc) Log::Error("{0}", error);
    return doc;
}

std::optional<nlohmann::json> JsonReader::ReadFile(const std::filesystem::path& path, std::string& error) {
    const std::string name = path.string();
    // Opened without blocking and checked before reading: a folder or a pipe at a data path must
    // neither throw nor hang the start.
    int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENOENT ? name + " is missing." : name + " cannot be opened: " + std::strerror(errno) + ".";
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = name + (S_ISDIR(st.st_mode) ? " is a folder, not a file." : " is not a regular file.");
        return std::nullopt;
    }
    std::string text;
    text.resize(size_t(st.st_size));
    size_t got = 0;
    // One read may return fewer bytes than asked for, so the loop resumes at got until the size
    // reported by fstat is reached. A call interrupted by a signal is repeated.
    while (got < text.size()) {
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    bool readFailed = got < text.size();
    // Saved before close, which may overwrite errno.
    int readErrno = errno;
    ::close(fd);
    if (readFailed) {
        error = name + " cannot be read: " + std::strerror(readErrno) + ".";
        return std::nullopt;
    }
    // The false argument turns parse exceptions off; bad input comes back as a discarded value
    // instead.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = name + " is not valid JSON.";
        return std::nullopt;
    }
    return doc;
}

void JsonReader::Problem(std::string_view message) const {
    ++_problems;
    Log::Error("{0}: {1}", _file, message);
}

// Path("music", "volume") gives "music.volume"; with an empty where it gives just "volume".
std::string JsonReader::Path(std::string_view where, std::string_view key) {
    if (where.empty()) return std::string(key);
    return std::string(where) + "." + std::string(key);
}

// Null means there is no such member. With required false even a parent that is not an object
// passes silently. The type of a found member is left to the caller.
const nlohmann::json* JsonReader::Member(const nlohmann::json& object, std::string_view key, std::string_view where,
                                         bool required) const {
    if (!object.is_object()) {
        if (required)
            Problem(fmt::format("\"{0}\" is missing: {1} is {2}, not an object; the default is used.", Path(where, key),
                                where.empty() ? std::string("the file") : "\"" + std::string(where) + "\"",
                                object.type_name()));
        return nullptr;
    }
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) Problem(fmt::format("\"{0}\" is missing; the default is used.", Path(where, key)));
        return nullptr;
    }
    return &*it;
}

void JsonReader::WrongType(std::string_view path, const char* expected, const nlohmann::json& found) const {
    // Invalid UTF-8 is replaced, since dump would otherwise throw. Output is escaped to ASCII, so
    // the cut at 40 bytes cannot split a character.
    Problem(fmt::format("\"{0}\" must be {1}, not {2} {3}; the default is used.", path, expected, found.type_name(),
                        found.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace).substr(0, 40)));
}

namespace {
// The statics live until the program ends, so references to them stay valid after the getters
// return.
const nlohmann::json& Empty(nlohmann::json::value_t type) {
    static const nlohmann::json object = nlohmann::json::object();
    static const nlohmann::json array = nlohmann::json::array();
    return type == nlohmann::json::value_t::object ? object : array;
}
}  // namespace

const nlohmann::json& JsonReader::Object(const nlohmann::json& object, std::string_view key, bool required,
                                         std::string_view where) const {
    const nlohmann::json* member = Member(object, key, where, required);
    if (!member) return Empty(nlohmann::json::value_t::object);
    // A member that is present with the wrong type, JSON null included, is logged even when it is
    // optional.
    if (!member->is_object()) {
        WrongType(Path(where, key), "an object", *member);
        return Empty(nlohmann::json::value_t::object);
    }
    return *member;
}

const nlohmann::json& JsonReader::Array(const nlohmann::json& object, std::string_view key, bool required,
                                        std::string_view where) const {
    const nlohmann::json* member = Member(object, key, where, required);
    if (!member) return Empty(nlohmann::json::value_t::array);
    if (!member->is_array()) {
        WrongType(Path(where, key), "a list", *member);
        return Empty(nlohmann::json::value_t::array);
    }
    return *member;
}

}  // namespace engine
