#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// One blocking HTTP(S) GET over libcurl, run on a web worker thread (WebFetch starts them).
/// Each call uses its own handle with signals off; only http and https are spoken, redirects
/// included.
class HttpClient {
  public:
    /// A transfer slower than this many bytes per second for `lowSpeedSeconds` is ended.
    static constexpr long kLowSpeedBytesPerSecond = 100;

    struct Limits {
        long connectTimeoutMs = 5000;
        /// The whole transfer, connection and redirects included.
        long timeoutMs = 15000;
        long lowSpeedSeconds = 5;
        /// Largest body kept; a longer one is an error.
        std::size_t maxBytes = std::size_t{4} << 20;
        long maxRedirects = 5;
    };

    struct Result {
        /// The last HTTP status received; 0 when no answer came.
        long status = 0;
        /// Empty whenever `error` is set.
        std::vector<std::uint8_t> body;
        /// Absent on success (a status below 400 and the whole body within the limits).
        std::optional<std::string> error;
    };

    /// Process set-up for transfers, done once (later calls do nothing): libcurl's global
    /// start and SIGPIPE ignored (a peer closing a socket must not end the game). Call it
    /// on the main thread before the first worker starts.
    static void Initialize();

    /// Runs the GET of `url` to its end. When `abort` becomes true (the process is ending)
    /// the transfer stops within about a second with an error.
    static Result Get(const std::string& url, const Limits& limits, const std::atomic<bool>& abort);
};

}  // namespace engine
