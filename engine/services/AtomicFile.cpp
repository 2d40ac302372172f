/*
 * Replaces files by writing a temp file beside the target and renaming it over, and sweeps up temp
 * files left by earlier runs. The order in Replace carries the guarantee: data is synced before
 * the rename, so the name never points at unsynced contents, and the folder is synced after it.
 * Both methods must be given the same prefix for the sweep to find what Replace left.
 */
#include "engine/services/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "engine/services/LogText.h"

namespace engine {
namespace {

// write may take fewer bytes than asked: if 4 of 10 are taken, the next call sends 6 from offset
// 4. On false, errno holds the reason.
bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // Interrupted by a signal before anything was written, so the same range is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A zero result sets no errno, so one is supplied for the caller's message.
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool AtomicFile::Replace(const std::filesystem::path& file, std::string_view tempPrefix,
                         std::string_view bytes, std::string& error) {
    std::filesystem::path folder = file.parent_path();
    // A bare file name has no parent, and the temp file and folder sync both need a real folder.
    if (folder.empty())
        folder = ".";
    std::string tempName = (folder / (std::string(tempPrefix) + "XXXXXX")).string();
    // Fills in the X's in place, so tempName then holds the actual name. The file is created with
    // owner-only access, and the target keeps that after the rename.
    int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) {
        error =
            "cannot create a temp file in " + folder.string() + " (" + LogText::Errno(errno) + ")";
        return false;
    }
    auto fail = [&](const char* step, int code) {
        error = std::string(step) + " " + tempName + " failed (" + LogText::Errno(code) + ")";
        ::unlink(tempName.c_str());
        return false;
    };
    if (!WriteAll(fd, bytes)) {
        // Saved first because close may overwrite errno.
        int code = errno;
        ::close(fd);
        return fail("write of", code);
    }
    if (::fsync(fd) != 0) {
        int code = errno;
        ::close(fd);
        return fail("fsync of", code);
    }
    if (::close(fd) != 0)
        return fail("close of", errno);
    // Works as one step only within a file system, which is why the temp file was made in the
    // target's folder.
    if (::rename(tempName.c_str(), file.c_str()) != 0) {
        int code = errno;
        ::unlink(tempName.c_str());
        error = "rename of " + tempName + " over " + file.string() + " failed (" +
                LogText::Errno(code) + ")";
        return false;
    }
    // Without this the rename itself may not survive a power cut.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here the new contents are already in place, so false means their survival of a power
    // cut is unconfirmed, not that the old file remains.
    if (dirFd < 0) {
        error =
            "cannot open folder " + folder.string() + " to sync it (" + LogText::Errno(errno) + ")";
        return false;
    }
    if (::fsync(dirFd) != 0) {
        int code = errno;
        ::close(dirFd);
        error = "fsync of folder " + folder.string() + " failed (" + LogText::Errno(code) + ")";
        return false;
    }
    ::close(dirFd);
    return true;
}

std::string AtomicFile::RemoveTemps(const std::filesystem::path& folder,
                                    std::string_view tempPrefix) {
    std::string problems;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Searching back from position 0 tests the start of the name only. An empty prefix would
        // match each file, so callers must pass a real one.
        if (name.rfind(tempPrefix, 0) != 0)
            continue;
        std::error_code removeError;
        if (it->is_directory(removeError))
            continue;
        // A file that is already gone sets no error and is not reported.
        std::filesystem::remove(it->path(), removeError);
        if (removeError) {
            if (!problems.empty())
                problems += "; ";
            problems += it->path().string() + " (" + removeError.message() + ")";
        }
    }
    return problems;
}

}  // namespace engine
