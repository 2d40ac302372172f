/*
 * Serves prepared HTTP replies on a free loopback port for as long as the object lives. The
 * constructor parses the routes and registers a handler for each, binds, records the base address
 * and only then starts the listening thread; the destructor stops the server and joins that
 * thread. Replies are sent whole, or through Stream when they are slow or endless.
 */
#include "app/runner/TestServer.h"

#include <chrono>
#include <stdexcept>

#include <httplib.h>

#include "app/runner/Scenario.h"
#include "app/runtime/FileText.h"

namespace {

struct Route {
    int status = 200;
    std::string body;
    std::string contentType = "application/octet-stream";
    int delayMs = 0;
    int dripBytesPerSecond = 0;
    bool endless = false;
    std::vector<std::pair<std::string, std::string>> headers;
};

std::string ReadBodyFile(const std::filesystem::path& file) {
    std::string body;
    if (auto error = ReadFileText(file, body))
        throw std::runtime_error("serve: body file " + *error);
    return body;
}

// A "body_file" wins over "body" and is read now, not per request. JSON errors are rethrown with
// the route's path, so the message shows which entry is wrong.
Route ParseRoute(const std::string& path, const nlohmann::json& entry,
                 const std::filesystem::path& folder) {
    Route r;
    try {
        r.status = entry.value("status", 200);
        r.body = entry.value("body", std::string());
        if (entry.contains("body_file"))
            r.body = ReadBodyFile(folder / entry["body_file"].get<std::string>());
        r.contentType = entry.value("content_type", r.contentType);
        r.delayMs = entry.value("delay_ms", 0);
        r.dripBytesPerSecond = entry.value("drip_bytes_per_s", 0);
        r.endless = entry.value("endless", false);
        const nlohmann::json headers = entry.value("headers", nlohmann::json::object());
        for (auto& [name, value] : headers.items()) {
            r.headers.emplace_back(name, value.get<std::string>());
        }
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("serve " + path + ": " + e.what());
    }
    return r;
}

// Sends `body` (forever, for an endless route) at `bytesPerSecond` (0 = at once).
void Stream(const Route& route, httplib::Response& res) {
    // The provider runs after this function has returned, so the body is held by a shared_ptr. An
    // empty body becomes 1024 bytes, which also keeps the modulo below from dividing by zero.
    auto body =
        std::make_shared<std::string>(route.body.empty() ? std::string(1024, 'x') : route.body);
    int rate = route.dripBytesPerSecond;
    bool endless = route.endless;
    res.set_chunked_content_provider(
        route.contentType, [body, rate, endless](size_t offset, httplib::DataSink& sink) {
            // An endless body wraps around: with 1024 bytes, offset 2500 continues at 452.
            size_t at = endless ? offset % body->size() : offset;
            if (at >= body->size()) {
                sink.done();
                return true;
            }
            // A rate limit sends one byte per write: 50 bytes per second means a wait of 20000
            // microseconds after each.
            size_t chunk = rate > 0 ? 1 : body->size() - at;
            if (!sink.write(body->data() + at, chunk))
                return false;
            if (rate > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(1000000 / rate));
            return true;
        });
}

}  // namespace

TestServer::TestServer(const nlohmann::json& routes, const std::filesystem::path& folder)
    : server(std::make_unique<httplib::Server>()) {
    for (auto& [path, entry] : routes.items()) {
        Route route = ParseRoute(path, entry, folder);
        // The route is captured by value because the loop variable is gone when requests arrive.
        // `base` is read through `this`, since it is filled in only after binding.
        server->Get(path, [route, this](const httplib::Request&, httplib::Response& res) {
            if (route.delayMs > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(route.delayMs));
            }
            res.status = route.status;
            for (const auto& [name, value] : route.headers) res.set_header(name, value);
            if (route.dripBytesPerSecond > 0 || route.endless) {
                Stream(route, res);
            } else {
                // A served document may point back at this server (an icon, a redirect).
                res.set_content(SubstituteServer(route.body, base), route.contentType);
            }
        });
    }
    int port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0)
        throw std::runtime_error("serve: cannot listen on 127.0.0.1");
    base = "http://127.0.0.1:" + std::to_string(port);
    thread = std::thread([this] { server->listen_after_bind(); });
    while (!server->is_running() && thread.joinable())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestServer::~TestServer() {
    // stop() makes listen_after_bind return; without it the join below would not finish.
    server->stop();
    if (thread.joinable())
        thread.join();
}
