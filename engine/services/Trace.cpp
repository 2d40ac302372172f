#include "engine/services/Trace.h"

#include <fstream>
#include <iostream>

#include "engine/services/LogText.h"

namespace engine {
namespace {

// Texts from outside (addresses, names, messages) may hold any bytes; the trace is JSON, so
// bytes that are not UTF-8 are written escaped, keys and values alike.
nlohmann::json Escaped(const nlohmann::json& value) {
    if (value.is_string())
        return LogText::EscapeInvalidUtf8(value.get_ref<const std::string&>());
    if (value.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const nlohmann::json& item : value) out.push_back(Escaped(item));
        return out;
    }
    if (value.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [key, item] : value.items())
            out[LogText::EscapeInvalidUtf8(key)] = Escaped(item);
        return out;
    }
    return value;
}

struct TraceState {
    std::vector<nlohmann::json> entries;
    std::ofstream file;
    long frame = 0;
    double time = 0;
};

TraceState& State() {
    static TraceState state;
    return state;
}

}  // namespace

void Trace::Record(std::string_view kind, nlohmann::json fields) {
    TraceState& s = State();
    nlohmann::json entry = {
        {"frame", s.frame}, {"time", s.time}, {"kind", LogText::EscapeInvalidUtf8(kind)}};
    if (fields.is_object()) {
        for (auto& [key, value] : fields.items())
            entry[LogText::EscapeInvalidUtf8(key)] = Escaped(value);
    }
    if (s.file.is_open()) {
        s.file << entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n'
               << std::flush;
    }
    s.entries.push_back(std::move(entry));
}

const std::vector<nlohmann::json>& Trace::Entries() {
    return State().entries;
}

void Trace::Clear() {
    State().entries.clear();
}

void Trace::SetFile(const std::filesystem::path& file) {
    TraceState& s = State();
    s.file.close();
    s.file.open(file, std::ios::out | std::ios::trunc);
    if (!s.file)
        std::cerr << "cannot open trace file " << file << '\n';
}

void Trace::CloseFile() {
    State().file.close();
}

void Trace::SetClock(long frame, double gameTime) {
    State().frame = frame;
    State().time = gameTime;
}

}  // namespace engine
