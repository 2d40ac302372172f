#include "engine/services/Trace.h"

#include <fstream>
#include <iostream>

namespace engine {
namespace {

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
    nlohmann::json entry = {{"frame", s.frame}, {"time", s.time}, {"kind", kind}};
    if (fields.is_object()) {
        for (auto& [key, value] : fields.items()) entry[key] = std::move(value);
    }
    if (s.file.is_open())
        s.file << entry.dump() << '\n' << std::flush;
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
