#include "engine/services/RecordingLinkOpener.h"

namespace engine {

bool RecordingLinkOpener::Open(const std::string& url) {
    links.push_back(url);
    return true;
}

}  // namespace engine
