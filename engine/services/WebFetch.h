#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/services/WebRequest.h"

namespace engine {

/// Starts GETs of web addresses and of package files (files of the read-only data folder).
/// Main thread only.
///
/// Addresses:
/// - "http://…", "https://…": fetched by a web worker (at most WebWorkers::kThreads at once,
///   the rest queued). With the network setting "offline" they fail at once, with no
///   connection tried.
/// - "package:" + a path inside the data folder, e.g. "package:scenes/a.json". A path with
///   no scheme is a file path (absolute, or from the working folder, e.g. "./data/a.json"
///   with the default data folder) and must lie inside the data folder. Either is read at
///   once (the result still shows on the next frame). Absolute "package:" paths, paths
///   outside the data folder and any ".." part are refused.
/// - Any other scheme (ftp:, file:, javascript:, …) fails at once.
/// Failures never throw: the request is done on the next frame with an error text.
///
/// Limits, read from the settings at each Get (a missing value takes the default; a value of
/// the wrong type or out of range is reported once on standard error and takes the default):
/// - "web_connect_timeout_ms": integer 1..600000, default 5000
/// - "web_timeout_ms": integer 1..3600000, default 15000 (the whole transfer, hard cap)
/// - "web_low_speed_seconds": integer 1..3600, default 5 (below
///   HttpClient::kLowSpeedBytesPerSecond for that long ends the transfer)
/// - "web_max_bytes": integer 1..268435456, default 4194304 (a longer body, or package file,
///   is an error naming the limit)
/// - "web_max_redirects": integer 0..50, default 5 (one more is an error)
/// Redirects may lead only to http and https.
class WebFetch {
  public:
    static constexpr std::string_view kConnectTimeoutMs = "web_connect_timeout_ms";
    static constexpr std::string_view kTimeoutMs = "web_timeout_ms";
    static constexpr std::string_view kLowSpeedSeconds = "web_low_speed_seconds";
    static constexpr std::string_view kMaxBytes = "web_max_bytes";
    static constexpr std::string_view kMaxRedirects = "web_max_redirects";

    static constexpr std::int64_t kDefaultConnectTimeoutMs = 5000;
    static constexpr std::int64_t kDefaultTimeoutMs = 15000;
    static constexpr std::int64_t kDefaultLowSpeedSeconds = 5;
    static constexpr std::int64_t kDefaultMaxBytes = std::int64_t{4} << 20;
    static constexpr std::int64_t kDefaultMaxRedirects = 5;

    /// Starts a GET of `url`; see the class comment for what it accepts.
    static std::shared_ptr<WebRequest> Get(std::string_view url);

    /// Web transfers queued or running on the workers, dropped requests included.
    static std::size_t InFlight();

    /// The limits the settings give now.
    static HttpClient::Limits CurrentLimits();
};

}  // namespace engine
