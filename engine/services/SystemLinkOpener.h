#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/services/LinkOpener.h"

namespace engine {

/// The window runs' opener: hands an allowed link to `xdg-open` as its one argument
/// (posix_spawnp, never a shell) and reaps the process on a background thread. Refused links
/// and failures get one line on standard error.
class SystemLinkOpener : public LinkOpener {
  public:
    SystemLinkOpener();
    /// Uses `program` (looked up on PATH unless it holds a '/') instead of xdg-open.
    explicit SystemLinkOpener(std::string program);
    ~SystemLinkOpener() override;

    bool Open(const std::string& url) override;

    /// Waits up to `timeout` for every opener process started so far to end. True when none
    /// is left running.
    bool WaitForChildren(std::chrono::milliseconds timeout);

  private:
    struct Children;

    std::string program;
    std::shared_ptr<Children> children;
};

}  // namespace engine
