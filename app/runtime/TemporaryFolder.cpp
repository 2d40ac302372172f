/*
 * Creates a uniquely named folder and deletes it with its contents on destruction.
 */
#include "app/runtime/TemporaryFolder.h"

#include <stdexcept>
#include <string>
#include <system_error>

#include <stdlib.h>

TemporaryFolder::TemporaryFolder(const char* prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so `pattern` then holds the real path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder from " + pattern);
    path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // Removal errors are dropped, as a destructor must not throw.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}
