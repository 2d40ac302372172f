#pragma once

#include <string>
#include <vector>

#include "engine/services/LinkOpener.h"

namespace engine {

/// The headless opener: keeps every link it is given, in order, and opens nothing.
class RecordingLinkOpener : public LinkOpener {
  public:
    bool Open(const std::string& url) override;

    const std::vector<std::string>& Links() const { return links; }

  private:
    std::vector<std::string> links;
};

}  // namespace engine
