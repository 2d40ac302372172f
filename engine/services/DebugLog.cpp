/*
 * Collects log lines in memory and copies each one to an optional file and, when echo is on, to
 * standard output. Both copies are off until SetFile or SetEcho is called, and earlier entries are
 * not replayed.
 */
#include "engine/services/DebugLog.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace engine {
namespace {

struct LogState {
    std::vector<std::string> entries;
    std::ofstream file;
    bool echo = false;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void DebugLog::Log(std::string text) {
    LogState& s = State();
    // Flushed per line, so lines already logged survive a crash of the process.
    if (s.file.is_open())
        s.file << text << '\n' << std::flush;
    if (s.echo)
        std::cout << text << '\n';
    // Last, because the move empties text.
    s.entries.push_back(std::move(text));
}

const std::vector<std::string>& DebugLog::Entries() {
    return State().entries;
}

void DebugLog::Clear() {
    State().entries.clear();
}

void DebugLog::SetFile(const std::filesystem::path& file) {
    LogState& s = State();
    // Opening a stream that is already open fails, so the old file is closed first.
    s.file.close();
    s.file.open(file, std::ios::out | std::ios::trunc);
    if (!s.file)
        std::cerr << "cannot open log file " << file << '\n';
}

void DebugLog::CloseFile() {
    State().file.close();
}

void DebugLog::SetEcho(bool echo) {
    State().echo = echo;
}

}  // namespace engine
