#include "app/canyon/AutoplayProgress.h"

#include <unistd.h>

namespace {

// Back to the start of the line and blank it.
constexpr const char* kEraseLine = "\r\033[K";

}  // namespace

AutoplayProgress::AutoplayProgress(std::FILE* out, bool shown, std::string mode, std::size_t levels)
    : out(out), shown(shown && isatty(fileno(out)) == 1), mode(std::move(mode)), levels(levels) {}

void AutoplayProgress::Playing(int level, int won) {
    if (!shown)
        return;
    std::fprintf(out, "%sautoplay %s: playing level %d (%zu of %zu played, %d won)", kEraseLine,
                 mode.c_str(), level, played, levels, won);
    std::fflush(out);
}

void AutoplayProgress::Clear() {
    ++played;
    if (!shown)
        return;
    std::fputs(kEraseLine, out);
    std::fflush(out);
}
