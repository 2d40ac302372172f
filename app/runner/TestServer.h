#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
}

/// A loopback HTTP server for a scenario run (and for tests). Each route
/// answers with a status, a body (inline or from a file), extra headers, and can
/// misbehave on demand: a delay, a slow drip of bytes, an endless body.
///
///     {"/remote.xml": {"status": 200, "body_file": "r.xml", "delay_ms": 0,
///                      "drip_bytes_per_s": 0, "endless": false, "headers": {}}}
class TestServer {
  public:
    /// `folder` is where body files are looked up. Throws std::runtime_error when
    /// a route is malformed or the server cannot listen.
    TestServer(const nlohmann::json& routes, const std::filesystem::path& folder);
    ~TestServer();

    /// "http://127.0.0.1:PORT"
    const std::string& BaseAddress() const { return base; }

  private:
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    std::string base;
};
