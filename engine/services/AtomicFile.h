#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Whole-file replacement that a crash cannot tear: a temp file in the same folder
/// (`<folder>/<tempPrefix>XXXXXX`), write all, fsync, close, rename over `file`, fsync the
/// folder. A killed process may leave a temp file behind; owners remove their prefix's
/// leftovers at start-up (RemoveTemps).
class AtomicFile {
  public:
    /// False with the failed step in `error`; the temp file is removed then. A failed fsync is
    /// never retried (the kernel may already have marked the pages clean).
    static bool Replace(const std::filesystem::path& file, std::string_view tempPrefix,
                        std::string_view bytes, std::string& error);

    /// Removes the files of `folder` whose name starts with `tempPrefix`. Returns a text per
    /// file that could not be removed.
    static std::string RemoveTemps(const std::filesystem::path& folder,
                                   std::string_view tempPrefix);
};

}  // namespace engine
