#include "engine/data/JsonFile.h"

#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

namespace engine {
namespace {

// Thrown out of the parse when a value opens one level too deep.
struct TooDeep {
    std::string pointer;
};

// Follows the parse to know where each key sits, so a repeated key can be named, and stops
// it at the first value nested deeper than the limit.
class KeyTracker {
  public:
    bool operator()(int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                if (frames.size() >= JsonFile::kMaxDepth)
                    throw TooDeep{Pointer()};
                frames.push_back({event == Event::object_start, {}, {}, 0});
                break;
            case Event::key: {
                Frame& top = frames.back();
                top.key = parsed.get<std::string>();
                if (!top.keys.insert(top.key).second && !duplicate)
                    duplicate = Pointer();
                break;
            }
            case Event::object_end:
            case Event::array_end:
                frames.pop_back();
                ElementDone();
                break;
            case Event::value:
                ElementDone();
                break;
        }
        return true;
    }

    std::optional<std::string> duplicate;

  private:
    struct Frame {
        bool isObject;
        std::set<std::string> keys;
        std::string key;
        size_t index;
    };

    void ElementDone() {
        if (!frames.empty() && !frames.back().isObject)
            ++frames.back().index;
    }

    std::string Pointer() const {
        std::string pointer;
        for (const Frame& f : frames) {
            pointer =
                f.isObject ? JsonFile::Child(pointer, f.key) : JsonFile::Child(pointer, f.index);
        }
        return pointer;
    }

    std::vector<Frame> frames;
};

// Line and column (both from 1) of the byte at `offset`.
std::pair<size_t, size_t> LineAndColumn(std::string_view text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// nlohmann's message minus its "[json.exception...] parse error at line 1, column 2: " head.
std::string ProblemOf(const nlohmann::json::parse_error& e) {
    std::string what = e.what();
    size_t at = what.find("parse error");
    if (at == std::string::npos)
        return what;
    size_t colon = what.find(": ", at);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

std::string JsonFile::Problem(const nlohmann::json::exception& e) {
    const std::string what = e.what();
    const size_t cut = what.find("] ");
    return cut == std::string::npos ? what : what.substr(cut + 2);
}

std::string JsonFile::Error::Message() const {
    if (line > 0)
        return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
               problem;
    if (pointer)
        return (pointer->empty() ? "" : *pointer + ": ") + problem;
    return "not valid JSON: " + problem;
}

std::optional<std::string> JsonFile::Parse(std::string_view text, nlohmann::json& value) {
    if (std::optional<Error> error = ParseText(text, value))
        return error->Message();
    return std::nullopt;
}

std::optional<JsonFile::Error> JsonFile::ParseText(std::string_view text, nlohmann::json& value) {
    // The library takes a NUL byte for the end of the text and would ignore what follows.
    if (size_t nul = text.find('\0'); nul != std::string_view::npos) {
        auto [line, column] = LineAndColumn(text, nul);
        return Error{line, column, std::nullopt, "a NUL byte (JSON text holds none)"};
    }
    KeyTracker tracker;
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text.begin(), text.end(), std::ref(tracker));
    } catch (const TooDeep& deep) {
        return Error{0, 0, deep.pointer,
                     "nested more than " + std::to_string(kMaxDepth) + " levels deep"};
    } catch (const nlohmann::json::parse_error& e) {
        // `byte` counts from 1 and points at the character that broke the parse.
        auto [line, column] = LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        return Error{line, column, std::nullopt, ProblemOf(e)};
    } catch (const nlohmann::json::exception& e) {
        // A number beyond a double's range ("1e999") is refused after the syntax check.
        return Error{0, 0, std::nullopt, Problem(e)};
    }
    if (tracker.duplicate)
        return Error{0, 0, *tracker.duplicate, "this key is written twice"};
    value = std::move(parsed);
    return std::nullopt;
}

std::optional<std::string> JsonFile::Read(const std::filesystem::path& file,
                                          nlohmann::json& value) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return file.string() + ": cannot read: " +
               (std::filesystem::exists(file, ec) ? "not a regular file" : "no such file");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open())
        return file.string() + ": cannot read: cannot open the file";
    std::ostringstream text;
    text << in.rdbuf();
    if (!in)
        return file.string() + ": cannot read: read error";
    if (auto error = Parse(text.str(), value))
        return file.string() + ": " + *error;
    return std::nullopt;
}

std::string JsonFile::Child(const std::string& pointer, std::string_view key) {
    std::string out = pointer + "/";
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string JsonFile::Child(const std::string& pointer, size_t index) {
    return pointer + "/" + std::to_string(index);
}

std::string JsonFile::Describe(const nlohmann::json& value) {
    constexpr size_t kMax = 40;
    std::string text = value.dump();
    if (text.size() > kMax)
        text = text.substr(0, kMax - 3) + "...";
    return text;
}

std::string JsonFile::Quote(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace engine
