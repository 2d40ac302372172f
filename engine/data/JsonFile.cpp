#include "engine/data/JsonFile.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <unordered_set>
#include <vector>

namespace engine {
namespace {

// Thrown out of the parse when a value opens one level too deep.
struct TooDeep {
    std::string pointer;
};

// Builds the document in one pass over the text (the library's own builder underneath),
// naming the first key written twice and stopping at the first value nested deeper than the
// limit before it is built. The library's parse with a callback would do the same but
// rescans an object's parent at each object's end: quadratic in the siblings.
class KeyTracker {
  public:
    using json = nlohmann::json;

    explicit KeyTracker(json& document) : builder(document) {}

    bool null() { return ElementDone() && builder.null(); }
    bool boolean(bool value) { return ElementDone() && builder.boolean(value); }
    bool number_integer(json::number_integer_t value) {
        return ElementDone() && builder.number_integer(value);
    }
    bool number_unsigned(json::number_unsigned_t value) {
        return ElementDone() && builder.number_unsigned(value);
    }
    bool number_float(json::number_float_t value, const json::string_t& text) {
        return ElementDone() && builder.number_float(value, text);
    }
    bool string(json::string_t& value) { return ElementDone() && builder.string(value); }
    bool binary(json::binary_t& value) { return ElementDone() && builder.binary(value); }
    bool start_object(std::size_t size) { return Open(true) && builder.start_object(size); }
    bool start_array(std::size_t size) { return Open(false) && builder.start_array(size); }
    bool end_object() { return Close() && builder.end_object(); }
    bool end_array() { return Close() && builder.end_array(); }
    bool key(json::string_t& name) {
        Frame& top = frames.back();
        top.key = name;
        if (!top.keys.insert(name).second && !duplicate)
            duplicate = Pointer();
        return builder.key(name);
    }
    // Throws the library's parse error, as its own parse does.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        return builder.parse_error(position, token, e);
    }

    std::optional<std::string> duplicate;

  private:
    struct Frame {
        bool isObject;
        std::unordered_set<std::string> keys;
        std::string key;
        size_t index;
    };

    bool Open(bool isObject) {
        if (frames.size() >= JsonFile::kMaxDepth)
            throw TooDeep{Pointer()};
        frames.push_back({isObject, {}, {}, 0});
        return true;
    }

    bool Close() {
        frames.pop_back();
        return ElementDone();
    }

    bool ElementDone() {
        if (!frames.empty() && !frames.back().isObject)
            ++frames.back().index;
        return true;
    }

    // Joins the position held by each open frame, outermost first. In {"a": [1, {"b": 1, "b": 2}]}
    // the second "b" finds the frames at key a, index 1 and key b, which gives /a/1/b.
    std::string Pointer() const {
        std::string pointer;
        for (const Frame& f : frames) {
            pointer =
                f.isObject ? JsonFile::Child(pointer, f.key) : JsonFile::Child(pointer, f.index);
        }
        return pointer;
    }

    nlohmann::detail::json_sax_dom_parser<json> builder;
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
    nlohmann::json parsed;
    KeyTracker tracker(parsed);
    try {
        nlohmann::json::sax_parse(text.begin(), text.end(), &tracker);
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
    std::string text;
    if (auto error = ReadText(file, text))
        return error;
    if (auto error = Parse(text, value))
        return file.string() + ": " + *error;
    return std::nullopt;
}

std::optional<std::string> JsonFile::ReadText(const std::filesystem::path& file,
                                              std::string& text) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return file.string() + ": cannot read: " +
               (std::filesystem::exists(file, ec) ? "not a regular file" : "no such file");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open())
        return file.string() + ": cannot read: cannot open the file";
    std::ostringstream read;
    read << in.rdbuf();
    if (!in)
        return file.string() + ": cannot read: read error";
    text = std::move(read).str();
    return std::nullopt;
}

std::string JsonFile::Child(const std::string& pointer, std::string_view key) {
    std::string out = pointer + "/";
    for (char c : key) {
        // A single pass escapes each character once, so the '~' of an escape is not escaped again:
        // "a/b~c" becomes "a~1b~0c".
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
    // A longer text keeps its first 37 bytes plus three dots, 40 in all.
    if (text.size() > kMax)
        text = text.substr(0, kMax - 3) + "...";
    return text;
}

std::string JsonFile::Quote(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace engine
