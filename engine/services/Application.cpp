/*
 * Answers questions about the running program and gives access to its data and writable folders,
 * all from one process-wide state behind one mutex. Identity, platform and network are read from
 * Settings on each call, while folders, flags and the link opener live in the state. File calls
 * first check the name as text, then take a copy of the folder path under the lock and do their
 * own reading or writing after releasing it. The mutex is not recursive, so code that already
 * holds it must use the helpers that take the state, not the public methods.
 */
#include "engine/services/Application.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/services/AtomicFile.h"
#include "engine/services/LogText.h"
#include "engine/services/PrefStore.h"
#include "engine/services/RecordingLinkOpener.h"
#include "engine/services/Settings.h"
#include "engine/services/Trace.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The leading dot matters: IsPlainFileName refuses such names, so the clean-up of leftovers cannot
// delete a file stored through WriteWritableFile.
constexpr std::string_view kWriteTempPrefix = ".write.tmp";
constexpr std::string_view kDefaultDataFolder = "./data";

// The mutex guards every other field; the public methods lock it before they touch one.
struct AppState {
    std::mutex mutex;
    fs::path dataFolder{kDefaultDataFolder};
    fs::path writableFolder;  // empty: the XDG default
    fs::path preparedFolder;  // the writable folder already created and cleaned
    // Whole message texts already printed, so the same problem with a different folder or value is
    // still reported.
    std::set<std::string> reported;
    // Never null, which lets OpenURL and GetLinkOpener dereference it without a test.
    std::unique_ptr<LinkOpener> opener = std::make_unique<RecordingLinkOpener>();
    bool quitRequested = false;
    bool keepScreenAwake = false;
};

// Built on the first call, so it is ready even if another static object's constructor asks for it.
AppState& State() {
    static AppState state;
    return state;
}

// Prints `message` to standard error the first time it comes up. Caller holds the lock.
void ReportOnce(AppState& s, const std::string& message) {
    if (s.reported.insert(message).second)
        std::cerr << message << '\n';
}

// Tries XDG_DATA_HOME, then HOME, then the password database, then a folder under the current
// directory. With XDG_DATA_HOME "/srv/x" the result is "/srv/x/canyon-strike". The caller holds
// the lock, as ReportOnce needs.
fs::path DefaultWritableFolder(AppState& s) {
    // XDG says a relative XDG_DATA_HOME is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return fs::path(xdg) / "canyon-strike";
    }
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset; otherwise the path would become relative to the current
    // directory.
    if (home == nullptr || home[0] == '\0') {
        if (const passwd* entry = getpwuid(getuid()); entry != nullptr)
            home = entry->pw_dir;
    }
    // Tested again because the password entry may be absent or hold an empty folder.
    if (home != nullptr && home[0] != '\0') {
        return fs::path(home) / ".local" / "share" / "canyon-strike";
    }
    ReportOnce(s,
               "no XDG_DATA_HOME and no home folder; using ./canyon-strike-data as the "
               "writable folder");
    return fs::path("canyon-strike-data");
}

// Caller holds the lock.
fs::path WritableFolderLocked(AppState& s) {
    fs::path folder = s.writableFolder.empty() ? DefaultWritableFolder(s) : s.writableFolder;
    // Creation and clean-up run once for each change of folder, not on every call. They happen
    // before the path is handed out, so WriteWritableFile has not yet made its own temp file there
    // when leftovers are removed.
    if (folder != s.preparedFolder) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            // preparedFolder stays as it was, so the next call tries again while the message is
            // printed only once. The path is still returned, and later file calls fail on it by
            // themselves.
            ReportOnce(s, "cannot create the writable folder " + folder.string() + " (" +
                              ec.message() + ")");
        } else {
            std::string problems = AtomicFile::RemoveTemps(folder, kWriteTempPrefix);
            if (!problems.empty())
                ReportOnce(s, "cannot remove stale temp files: " + problems);
            // Set even when some leftovers could not be removed, as they do not stop the folder
            // from being used.
            s.preparedFolder = folder;
        }
    }
    return folder;
}

// '*' matches any run of characters (also none); everything else matches itself.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
    // Greedy matching with one point of return: starP is the latest '*' and starN the place in the
    // name where its run currently ends. For "*.json" and "a.b.json", the '.' after "a" matches
    // but 'b' is not 'j', so the '*' grows until it covers "a.b" and the rest fits.
    size_t p = 0;
    size_t n = 0;
    size_t starP = std::string_view::npos;
    size_t starN = 0;
    while (n < name.size()) {
        // Tested before the literal comparison, so a '*' in the pattern stays a wildcard even
        // where the name itself holds a '*'.
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // Lets the last '*' swallow one more character and retries the pattern just after it.
            // Earlier stars need no second try, since the latest one can absorb whatever they
            // would have.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Stars left at the end match nothing, so "a*" accepts "a"; other leftover pattern characters
    // mean the name was too short.
    return p == pattern.size();
}

// Keeps empty parts, which is how callers detect them: "a//b" gives "a", "", "b", and "a/" gives
// "a", "". Even an empty path yields one part, so the result is never empty.
std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        // For the last part slash is npos and the count is huge; substr cuts it to what remains.
        parts.emplace_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

void CollectMatches(const fs::path& dir, const std::string& prefix,
                    const std::vector<std::string>& parts, size_t index,
                    std::vector<std::string>& out) {
    const std::string& part = parts[index];
    bool last = index + 1 == parts.size();
    std::vector<std::string> names;
    // A part without '*' needs no listing; the checks below find out whether it exists.
    if (part.find('*') == std::string::npos) {
        names.push_back(part);
    } else {
        std::error_code ec;
        // A folder that cannot be listed ends the loop through ec, so it adds no further names
        // instead of throwing.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            if (WildcardMatch(part, name))
                names.push_back(std::move(name));
        }
    }
    for (const std::string& name : names) {
        std::error_code ec;
        fs::path path = dir / name;
        // Only the last part may name a file and earlier ones must be folders; entries of the
        // wrong kind are dropped silently.
        if (last) {
            if (fs::is_regular_file(path, ec))
                out.push_back(prefix + name);
        } else if (fs::is_directory(path, ec)) {
            CollectMatches(path, prefix + name + "/", parts, index + 1, out);
        }
    }
}

// Names of a path part that never leave or alias the folder.
bool IsPlainPart(std::string_view part) {
    return !part.empty() && part != "." && part != "..";
}

// Binary mode keeps the bytes as stored. An empty file gives an empty string, while nullopt means
// opening or reading failed.
std::optional<std::string> ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return text;
}

}  // namespace

std::string Application::Identifier() {
    return Settings::GetString(Settings::kApplicationIdentifier, std::string(kDefaultIdentifier));
}

std::string Application::Platform() {
    return Settings::GetString(Settings::kPlatform, std::string(kHostPlatform));
}

bool Application::IsAndroid() {
    return Platform() == "Android";
}

fs::path Application::DataFolder() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    return s.dataFolder;
}

void Application::SetDataFolder(fs::path folder) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.dataFolder = std::move(folder);
}

fs::path Application::WritableFolder() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    return WritableFolderLocked(s);
}

void Application::SetWritableFolder(fs::path folder) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.writableFolder = std::move(folder);
}

// The comparison is exact, so "WiFi" takes the reporting path and still reads as wifi. The lock is
// needed only there, for the set of reported messages.
NetworkReachability Application::Reachability() {
    std::string network = Settings::GetString(Settings::kNetwork, "wifi");
    if (network == "wifi")
        return NetworkReachability::ViaLocalNetwork;
    if (network == "carrier")
        return NetworkReachability::ViaCarrier;
    if (network == "offline")
        return NetworkReachability::NotReachable;
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    ReportOnce(s, "setting \"network\" is \"" + network +
                      "\"; expected \"wifi\", \"carrier\" or \"offline\"; using \"wifi\"");
    return NetworkReachability::ViaLocalNetwork;
}

void Application::OpenURL(std::string url) {
    Trace::Record("link", {{"url", url}});
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    // The opener runs with the lock held, so it must not call back into Application methods that
    // take the lock.
    s.opener->Open(url);
}

void Application::SetLinkOpener(std::unique_ptr<LinkOpener> opener) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.opener = opener ? std::move(opener) : std::make_unique<RecordingLinkOpener>();
}

// The lock covers only the lookup. The reference is good until SetLinkOpener or ResetForTests
// replaces the opener.
LinkOpener& Application::GetLinkOpener() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    return *s.opener;
}

// Only raises a flag; the run goes on until the code that polls QuitRequested acts on it.
void Application::Quit() {
    Trace::Record("quit");
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.quitRequested = true;
}

void Application::ClearQuit() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.quitRequested = false;
}

bool Application::QuitRequested() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    return s.quitRequested;
}

void Application::SetKeepScreenAwake(bool awake) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.keepScreenAwake = awake;
}

bool Application::KeepScreenAwake() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    return s.keepScreenAwake;
}

std::vector<std::string> Application::ListDataFiles(std::string_view pattern) {
    std::vector<std::string> parts = SplitPath(pattern);
    if (!std::all_of(parts.begin(), parts.end(), IsPlainPart))
        return {};
    std::vector<std::string> out;
    CollectMatches(DataFolder(), "", parts, 0, out);
    // Directory order is unspecified; sorting gives the same list on each machine.
    std::sort(out.begin(), out.end());
    return out;
}

// Judges the text alone and does not look at the disk, so a returned path may name nothing. The
// tests run from specific to general to give the clearest reason: "/a" would also fail as having
// an empty part.
std::optional<fs::path> Application::DataFilePath(std::string_view relPath, std::string* error) {
    auto refuse = [&](const char* why) -> std::optional<fs::path> {
        if (error != nullptr)
            *error = "data path \"" + LogText::OneLine(relPath) + "\" " + why;
        return std::nullopt;
    };
    // Has to come first, since front() below needs at least one character.
    if (relPath.empty())
        return refuse("is empty");
    if (relPath.find('\0') != std::string_view::npos)
        return refuse("holds a NUL byte");
    if (relPath.find('\\') != std::string_view::npos)
        return refuse("holds a '\\'");
    // Joining an absolute path with '/' would discard the data folder altogether.
    if (relPath.front() == '/')
        return refuse("is absolute");
    std::vector<std::string> parts = SplitPath(relPath);
    if (!std::all_of(parts.begin(), parts.end(), IsPlainPart)) {
        return refuse("has an empty, \".\" or \"..\" part");
    }
    return DataFolder() / fs::path(std::string(relPath));
}

std::optional<std::string> Application::ReadDataFile(std::string_view relPath, std::string* error) {
    std::optional<fs::path> path = DataFilePath(relPath, error);
    if (!path)
        return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) {
        if (error != nullptr)
            *error = "data file " + path->string() + " does not exist";
        return std::nullopt;
    }
    // The file can still vanish after the check above, so a failed read gets its own message.
    std::optional<std::string> text = ReadText(*path);
    if (!text && error != nullptr)
        *error = "cannot read data file " + path->string();
    return text;
}

bool Application::IsPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > kMaxFileNameBytes)
        return false;
    if (name.front() == '.')
        return false;
    // The explicit length 3 is needed to include the NUL, which would otherwise end the literal.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        return false;
    // A prefix test, so names that merely begin with the preference file's name are refused too.
    return !name.starts_with(PrefStore::kFileName);
}

bool Application::WritableFileExists(std::string_view name) {
    if (!IsPlainFileName(name))
        return false;
    std::error_code ec;
    // Asking for the folder also creates it on first use, even for this query.
    return fs::is_regular_file(WritableFolder() / std::string(name), ec);
}

std::optional<std::vector<std::uint8_t>> Application::ReadWritableFile(std::string_view name) {
    if (!IsPlainFileName(name))
        return std::nullopt;
    fs::path path = WritableFolder() / std::string(name);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    std::optional<std::string> text = ReadText(path);
    if (!text)
        return std::nullopt;
    // Each char is converted to an unsigned byte, so a stored 0xFF comes back as 255.
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool Application::WriteWritableFile(std::string_view name, const std::vector<std::uint8_t>& bytes,
                                    std::string* error) {
    if (!IsPlainFileName(name)) {
        if (error != nullptr) {
            *error = "\"" + LogText::OneLine(name) + "\" is not a plain file name";
        }
        return false;
    }
    std::string message;
    // Views the bytes in place without copying; the vector outlives the call that uses it.
    std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!AtomicFile::Replace(WritableFolder() / std::string(name), kWriteTempPrefix, view,
                             message)) {
        if (error != nullptr)
            *error = message;
        return false;
    }
    return true;
}

// Clearing preparedFolder and reported makes the next use create and clean the folder again and
// print its problems again. Values held by Settings are not touched.
void Application::ResetForTests() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.dataFolder = fs::path(kDefaultDataFolder);
    s.writableFolder.clear();
    s.preparedFolder.clear();
    s.reported.clear();
    s.opener = std::make_unique<RecordingLinkOpener>();
    s.quitRequested = false;
    s.keepScreenAwake = false;
}

}  // namespace engine
