#include "engine/services/WebRequest.h"

#include <mutex>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/services/Trace.h"

namespace engine {

struct WebRequest::Transfer {
    std::mutex mutex;
    bool finished = false;
    HttpClient::Result result;
};

namespace {

const std::vector<std::uint8_t> kNoBytes;

// "scheme://user:secret@host/..." goes to the trace as "scheme://***@host/...".
std::string TracedUrl(const std::string& url) {
    const size_t authority = url.find("://");
    if (authority == std::string::npos)
        return url;
    const size_t start = authority + 3;
    const size_t end = url.find_first_of("/?#", start);
    const size_t at = url.rfind('@', end == std::string::npos ? url.size() : end);
    if (at == std::string::npos || at < start)
        return url;
    return url.substr(0, start) + "***" + url.substr(at);
}

}  // namespace

WebRequest::WebRequest(std::string url)
    : url(std::move(url)), transfer(std::make_shared<Transfer>()) {
    startWorld = World::CurrentOrNull();
    if (startWorld != nullptr)
        startFrame = startWorld->Frame();
}

WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Start(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url)));
}

void WebRequest::Deliver(Transfer& transfer, HttpClient::Result result) {
    std::lock_guard lock(transfer.mutex);
    if (transfer.finished)
        return;
    transfer.result = std::move(result);
    transfer.finished = true;
}

void WebRequest::TakeOver() const {
    if (takenOver)
        return;
    // Frames only count up within one World, so any other frame is a later one.
    const World* world = World::CurrentOrNull();
    if (world != nullptr && world == startWorld && world->Frame() == startFrame)
        return;
    {
        std::lock_guard lock(transfer->mutex);
        if (!transfer->finished)
            return;
        result = std::move(transfer->result);
    }
    takenOver = true;
    if (result.error) {
        Trace::Record("web", {{"url", TracedUrl(url)}, {"error", *result.error}});
    } else {
        Trace::Record("web", {{"url", TracedUrl(url)}, {"status", result.status}});
    }
}

bool WebRequest::IsDone() const {
    TakeOver();
    return takenOver;
}

std::optional<std::string> WebRequest::Error() const {
    if (!IsDone())
        return "request not done yet";
    return result.error;
}

std::string WebRequest::Text() const {
    const std::vector<std::uint8_t>& bytes = Bytes();
    return std::string(bytes.begin(), bytes.end());
}

const std::vector<std::uint8_t>& WebRequest::Bytes() const {
    return IsDone() ? result.body : kNoBytes;
}

int WebRequest::Status() const {
    return IsDone() ? static_cast<int>(result.status) : 0;
}

bool WebRequest::DecodeTexture(Texture& texture, std::string* error) const {
    if (std::optional<std::string> failed = Error()) {
        if (error != nullptr)
            *error = "no image: " + *failed;
        return false;
    }
    return texture.LoadImage(result.body, error);
}

}  // namespace engine
