#include "engine/services/PrefStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/data/JsonFile.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/DebugLog.h"
#include "engine/services/LogText.h"
#include "engine/services/Trace.h"
#include "engine/services/crypto/Utf8.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Values {
    std::map<std::string, std::int32_t, std::less<>> ints;
    std::map<std::string, std::string, std::less<>> strings;
};

struct StoreState {
    std::mutex mutex;
    fs::path folder;  // empty while closed
    Values values;
    bool dirty = false;
    // Non-empty: why writes are refused (a file we could not read must not be overwritten).
    std::string writeBlock;
};

StoreState& State() {
    static StoreState state;
    return state;
}

// A JSON-quoted form of a text that may hold anything, for one log line.
std::string Quoted(std::string_view text) {
    return json(LogText::EscapeInvalidUtf8(text)).dump();
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadWholeFile(const fs::path& file, std::string& out, std::string& error) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return ReadResult::Missing;
        error = LogText::Errno(errno);
        return ReadResult::Failed;
    }
    out.clear();
    char buffer[8192];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = LogText::Errno(errno);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0)
            break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

// Returns the problem with `text`, or nothing when it is a good store file.
std::optional<std::string> ParseStoreFile(std::string_view text, Values& out) {
    json doc;
    // Also refused: bytes after the value (a NUL would otherwise end the text early), a key
    // written twice (JSON would keep one silently) and nesting past the data-file limit.
    if (std::optional<JsonFile::Error> error = JsonFile::ParseText(text, doc)) {
        // The library's message may quote bytes of the bad file; a deep pointer is cut short.
        if (error->pointer)
            return LogText::OneLine(*error->pointer) + ": " + error->problem;
        return "not valid JSON: " + LogText::OneLine(error->Message());
    }
    if (!doc.is_object())
        return std::string("the top level is not an object");
    for (const auto& [member, value] : doc.items()) {
        if (member != "ints" && member != "strings") {
            return "unknown member " + Quoted(member) + " at the top level";
        }
        if (!value.is_object())
            return Quoted(member) + " is not an object";
    }
    if (auto ints = doc.find("ints"); ints != doc.end()) {
        for (const auto& [key, value] : ints->items()) {
            std::string where = "\"ints\"." + Quoted(key);
            if (!value.is_number_integer())
                return where + " is not an integer";
            bool inRange =
                value.is_number_unsigned()
                    ? value.get<std::uint64_t>() <=
                          std::uint64_t(std::numeric_limits<std::int32_t>::max())
                    : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                          value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
            if (!inRange)
                return where + " = " + value.dump() + " is outside the 32-bit range";
            out.ints[key] = static_cast<std::int32_t>(value.get<std::int64_t>());
        }
    }
    if (auto strings = doc.find("strings"); strings != doc.end()) {
        for (const auto& [key, value] : strings->items()) {
            std::string where = "\"strings\"." + Quoted(key);
            if (!value.is_string())
                return where + " is not a text";
            if (out.ints.count(key) != 0)
                return Quoted(key) + " is both an integer and a text";
            out.strings[key] = value.get<std::string>();
        }
    }
    return std::nullopt;
}

std::string Serialise(const Values& values) {
    json doc = {{"ints", json::object()}, {"strings", json::object()}};
    for (const auto& [key, value] : values.ints) doc["ints"][key] = value;
    for (const auto& [key, value] : values.strings) doc["strings"][key] = value;
    return doc.dump(2) + "\n";
}

void RemoveStaleTemps(const fs::path& folder) {
    std::string problems = AtomicFile::RemoveTemps(folder, PrefStore::kTempPrefix);
    if (!problems.empty())
        DebugLog::Log("PrefStore: cannot remove stale temp files: " + problems);
}

// Renames a corrupt store file aside; returns the new path or nothing.
std::optional<fs::path> KeepAside(const fs::path& file, std::string& error) {
    std::string base = file.filename().string() + ".corrupt-" + std::to_string(std::time(nullptr));
    fs::path target = file.parent_path() / base;
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec) && n < 1000; ++n) {
        target = file.parent_path() / (base + "-" + std::to_string(n));
    }
    if (::rename(file.c_str(), target.c_str()) != 0) {
        error = LogText::Errno(errno);
        return std::nullopt;
    }
    return target;
}

// Caller holds the lock.
bool WriteLocked(StoreState& s) {
    if (s.folder.empty()) {
        DebugLog::Log("PrefStore: write requested while the store is not open; nothing written");
        return false;
    }
    if (!s.writeBlock.empty()) {
        DebugLog::Log("PrefStore: not writing " + (s.folder / PrefStore::kFileName).string() +
                      ": " + s.writeBlock + "; values kept in memory");
        return false;
    }
    std::string error;
    if (!AtomicFile::Replace(s.folder / PrefStore::kFileName, PrefStore::kTempPrefix,
                             Serialise(s.values), error)) {
        DebugLog::Log("PrefStore: write failed: " + error + "; values kept in memory");
        return false;
    }
    s.dirty = false;
    Trace::Record("prefs", {{"call", "write"}});
    return true;
}

// Caller holds the lock.
void CloseLocked(StoreState& s) {
    if (!s.folder.empty() && s.dirty)
        WriteLocked(s);
    s.folder.clear();
    s.values = Values{};
    s.dirty = false;
    s.writeBlock.clear();
}

}  // namespace

void PrefStore::Open(const fs::path& folder) {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
    s.folder = folder.empty() ? fs::path(".") : folder;

    std::error_code ec;
    fs::create_directories(s.folder, ec);
    if (ec) {
        DebugLog::Log("PrefStore: cannot create folder " + s.folder.string() + " (" + ec.message() +
                      ")");
    }
    RemoveStaleTemps(s.folder);

    fs::path file = s.folder / kFileName;
    std::string text;
    std::string error;
    switch (ReadWholeFile(file, text, error)) {
        case ReadResult::Missing:
            return;
        case ReadResult::Failed:
            s.writeBlock = "it could not be read at open (" + error + ")";
            DebugLog::Log("PrefStore: cannot read " + file.string() + " (" + error +
                          "); using defaults and leaving the file untouched");
            return;
        case ReadResult::Ok:
            break;
    }
    Values loaded;
    std::optional<std::string> problem = ParseStoreFile(text, loaded);
    if (!problem) {
        s.values = std::move(loaded);
        return;
    }
    std::string renameError;
    const std::string shownFile = LogText::EscapeInvalidUtf8(file.string());
    if (std::optional<fs::path> aside = KeepAside(file, renameError)) {
        DebugLog::Log("PrefStore: " + shownFile + " is corrupt (" + *problem + "); kept it as " +
                      LogText::EscapeInvalidUtf8(aside->filename().string()) + ", using defaults");
    } else {
        s.writeBlock = "it is corrupt and could not be kept aside";
        DebugLog::Log("PrefStore: " + shownFile + " is corrupt (" + *problem +
                      ") and cannot be renamed aside (" + renameError +
                      "); using defaults and leaving the file untouched");
    }
}

std::int32_t PrefStore::GetInt(std::string_view key, std::int32_t def) {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.values.ints.find(key);
    return it == s.values.ints.end() ? def : it->second;
}

std::string PrefStore::GetString(std::string_view key, std::string def) {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.values.strings.find(key);
    return it == s.values.strings.end() ? def : it->second;
}

void PrefStore::SetInt(std::string_view key, std::int32_t value) {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    if (!crypto::Utf8::IsValid(key)) {
        DebugLog::Log("PrefStore: key " + Quoted(key) + " is not valid UTF-8; not stored");
        return;
    }
    if (auto it = s.values.strings.find(key); it != s.values.strings.end()) {
        s.values.strings.erase(it);
    }
    s.values.ints.insert_or_assign(std::string(key), value);
    s.dirty = true;
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    if (!crypto::Utf8::IsValid(key) || !crypto::Utf8::IsValid(value)) {
        DebugLog::Log("PrefStore: text for key " + Quoted(key) +
                      " is not valid UTF-8 (key or value); not stored");
        return;
    }
    if (auto it = s.values.ints.find(key); it != s.values.ints.end())
        s.values.ints.erase(it);
    s.values.strings.insert_or_assign(std::string(key), std::string(value));
    s.dirty = true;
}

bool PrefStore::HasKey(std::string_view key) {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    return s.values.ints.find(key) != s.values.ints.end() ||
           s.values.strings.find(key) != s.values.strings.end();
}

void PrefStore::DeleteKey(std::string_view key) {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    if (auto it = s.values.ints.find(key); it != s.values.ints.end()) {
        s.values.ints.erase(it);
        s.dirty = true;
    }
    if (auto it = s.values.strings.find(key); it != s.values.strings.end()) {
        s.values.strings.erase(it);
        s.dirty = true;
    }
}

bool PrefStore::Flush() {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    Trace::Record("prefs", {{"call", "flush"}});
    return WriteLocked(s);
}

bool PrefStore::Save() {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.dirty)
        return true;
    return WriteLocked(s);
}

void PrefStore::Close() {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
}

bool PrefStore::IsOpen() {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    return !s.folder.empty();
}

fs::path PrefStore::FilePath() {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    return s.folder.empty() ? fs::path() : s.folder / kFileName;
}

std::optional<std::string> PrefStore::ProblemWith(std::string_view text) {
    Values unused;
    return ParseStoreFile(text, unused);
}

void PrefStore::ResetForTests() {
    StoreState& s = State();
    std::lock_guard lock(s.mutex);
    s.folder.clear();
    s.values = Values{};
    s.dirty = false;
    s.writeBlock.clear();
}

}  // namespace engine
