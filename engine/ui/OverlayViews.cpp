#include "engine/ui/OverlayViews.h"

namespace engine {
namespace {

OverlayViews::Source*& Installed() {
    static OverlayViews::Source* source = nullptr;
    return source;
}

}  // namespace

void OverlayViews::Install(Source* source) {
    Installed() = source;
}

std::vector<OverlayViews::View> OverlayViews::Current() {
    return Installed() ? Installed()->Views() : std::vector<View>{};
}

void OverlayViews::Advance(double seconds) {
    if (Installed())
        Installed()->Advance(seconds);
}

void OverlayViews::Close(int id) {
    if (Installed())
        Installed()->Close(id);
}

}  // namespace engine
