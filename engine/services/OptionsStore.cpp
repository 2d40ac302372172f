#include "engine/services/OptionsStore.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/JsonFile.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/DebugLog.h"
#include "engine/services/LogText.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct StoreState {
    fs::path folder;  // empty: in memory
    GameOptions options;
    bool dirty = false;
    std::uint64_t revision = 0;
    std::string pendingRebind;
    std::string writeBlock;  // why the file must not be written over, if it must not
};

StoreState& State() {
    static StoreState state;
    return state;
}

std::string Shown(const fs::path& file) {
    return LogText::EscapeInvalidUtf8(file.string());
}

// A bad file goes aside so the player (or a bug report) still has it.
void KeepAside(const fs::path& file, const std::string& fault) {
    fs::path aside = file;
    aside += OptionsStore::kBadSuffix;
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        DebugLog::Log("Options: " + Shown(file) + " is bad (" + fault +
                      ") and cannot be kept aside (" + ec.message() + "); using the defaults");
        return;
    }
    DebugLog::Log("Options: " + Shown(file) + " is bad (" + fault + "); kept it as " +
                  Shown(aside.filename()) + ", using the defaults");
}

// The options in `file`; a file there that cannot be read sets `writeBlock`, so that it is
// never written over.
GameOptions Load(const fs::path& file, std::string& writeBlock) {
    std::error_code ec;
    if (!fs::exists(file, ec))
        return {};
    std::string text;
    if (auto error = JsonFile::ReadText(file, text)) {
        writeBlock = "it could not be read at start";
        DebugLog::Log("Options: " + LogText::OneLine(*error) +
                      "; using the defaults and leaving the file untouched");
        return {};
    }
    nlohmann::json doc;
    std::string fault;
    GameOptions loaded;
    std::vector<std::string> clamped;
    if (std::optional<JsonFile::Error> error = JsonFile::ParseText(text, doc)) {
        fault = error->pointer ? LogText::OneLine(*error->pointer) + ": " + error->problem
                               : "not valid JSON: " + LogText::OneLine(error->Message());
    } else if (auto problem = GameOptions::FromJson(doc, loaded, clamped)) {
        fault = LogText::OneLine(*problem);
    }
    if (!fault.empty()) {
        KeepAside(file, fault);
        return {};
    }
    for (const std::string& note : clamped)
        DebugLog::Log("Options: " + Shown(file) + ": " + LogText::OneLine(note));
    return loaded;
}

bool Write(StoreState& s) {
    if (s.folder.empty()) {
        s.dirty = false;
        return true;
    }
    if (!s.writeBlock.empty()) {
        DebugLog::Log("Options: not writing " + Shown(s.folder / OptionsStore::kFileName) + ": " +
                      s.writeBlock + "; the options stay for this run");
        return false;
    }
    std::error_code ec;
    fs::create_directories(s.folder, ec);
    std::string error;
    if (!AtomicFile::Replace(s.folder / OptionsStore::kFileName, OptionsStore::kTempPrefix,
                             s.options.ToJsonText(), error)) {
        DebugLog::Log("Options: write failed: " + error + "; the options stay for this run");
        return false;
    }
    s.dirty = false;
    return true;
}

}  // namespace

void OptionsStore::Open(const fs::path& folder) {
    StoreState& s = State();
    s = StoreState{folder.empty() ? fs::path(".") : folder, {}, false, s.revision + 1, {}, {}};
    std::error_code ec;
    if (fs::is_directory(s.folder, ec)) {
        std::string problems = AtomicFile::RemoveTemps(s.folder, kTempPrefix);
        if (!problems.empty())
            DebugLog::Log("Options: cannot remove stale temp files: " + problems);
    }
    s.options = Load(s.folder / kFileName, s.writeBlock);
}

void OptionsStore::OpenInMemory() {
    StoreState& s = State();
    s = StoreState{{}, {}, false, s.revision + 1, {}, {}};
}

fs::path OptionsStore::DefaultFolder() {
    // XDG says a relative XDG_CONFIG_HOME is to be ignored.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/')
        return fs::path(xdg) / "canyon-strike";
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        return fs::path(home) / ".config" / "canyon-strike";
    return fs::path("canyon-strike-config");
}

const GameOptions& OptionsStore::Current() {
    return State().options;
}

bool OptionsStore::Set(const GameOptions& options) {
    SetUnsaved(options);
    return Save();
}

void OptionsStore::SetUnsaved(const GameOptions& options) {
    StoreState& s = State();
    if (options == s.options)
        return;
    s.options = options;
    s.dirty = true;
    ++s.revision;
}

bool OptionsStore::Save() {
    StoreState& s = State();
    return !s.dirty || Write(s);
}

std::uint64_t OptionsStore::Revision() {
    return State().revision;
}

std::string OptionsStore::PendingRebind() {
    return State().pendingRebind;
}

void OptionsStore::RequestRebind(std::string_view action) {
    StoreState& s = State();
    s.pendingRebind = GameOptions::FindAction(action) ? std::string(action) : std::string();
    ++s.revision;
}

bool OptionsStore::CompleteRebind(std::string_view key) {
    StoreState& s = State();
    if (s.pendingRebind.empty())
        return false;
    GameOptions changed = s.options;
    const bool bound = changed.Bind(s.pendingRebind, key);
    s.pendingRebind.clear();
    ++s.revision;
    if (bound)
        Set(changed);
    return bound;
}

void OptionsStore::CancelRebind() {
    StoreState& s = State();
    if (s.pendingRebind.empty())
        return;
    s.pendingRebind.clear();
    ++s.revision;
}

fs::path OptionsStore::FilePath() {
    const StoreState& s = State();
    return s.folder.empty() ? fs::path() : s.folder / kFileName;
}

void OptionsStore::ResetForTests() {
    StoreState& s = State();
    s = StoreState{{}, {}, false, s.revision + 1, {}, {}};
}

}  // namespace engine
