#include "engine/services/SystemLinkOpener.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/services/LogText.h"

extern char** environ;

namespace engine {

struct SystemLinkOpener::Children {
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
};

SystemLinkOpener::SystemLinkOpener() : SystemLinkOpener("xdg-open") {}

SystemLinkOpener::SystemLinkOpener(std::string program)
    : program(std::move(program)), children(std::make_shared<Children>()) {}

// Reaper threads hold their own share of `children`, so they may outlive the opener.
SystemLinkOpener::~SystemLinkOpener() = default;

bool SystemLinkOpener::Open(const std::string& url) {
    if (!IsAllowedLink(url)) {
        std::cerr << "link refused (only http, https and market links are opened): "
                  << LogText::OneLine(url) << '\n';
        return false;
    }

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &noSignals);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The link is one argv element: nothing in it is ever read by a shell.
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int result = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (result != 0) {
        std::cerr << "cannot open link " << LogText::OneLine(url) << ": starting " << program
                  << " failed (" << std::error_code(result, std::generic_category()).message()
                  << ")\n";
        return false;
    }

    {
        std::lock_guard lock(children->mutex);
        ++children->running;
    }
    std::thread([pid, children = children, program = program] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::cerr << program << " ended with status " << status << '\n';
        }
        std::lock_guard lock(children->mutex);
        --children->running;
        children->ended.notify_all();
    }).detach();
    return true;
}

bool SystemLinkOpener::WaitForChildren(std::chrono::milliseconds timeout) {
    std::unique_lock lock(children->mutex);
    return children->ended.wait_for(lock, timeout, [this] { return children->running == 0; });
}

}  // namespace engine
