#pragma once

#include <filesystem>

/// A fresh folder under the system's temporary folder, removed with this
/// object: the writable folder of a run that must not touch the user's store.
class TemporaryFolder {
  public:
    explicit TemporaryFolder(const char* prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

  private:
    std::filesystem::path path;
};
