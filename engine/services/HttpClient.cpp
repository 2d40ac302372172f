#include "engine/services/HttpClient.h"

#include <curl/curl.h>

#include <csignal>
#include <memory>
#include <mutex>

namespace engine {
namespace {

struct TransferContext {
    std::vector<std::uint8_t> body;
    std::size_t maxBytes = 0;
    bool overCap = false;
    const std::atomic<bool>* abort = nullptr;
};

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto* context = static_cast<TransferContext*>(user);
    const size_t bytes = size * count;
    // Content-Length is not always sent, so the cap is enforced here; 0 ends the transfer.
    if (bytes > context->maxBytes - context->body.size()) {
        context->overCap = true;
        return 0;
    }
    context->body.insert(context->body.end(), data, data + bytes);
    return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* context = static_cast<TransferContext*>(user);
    return context->abort->load() ? 1 : 0;
}

struct EasyHandle {
    CURL* curl = curl_easy_init();
    ~EasyHandle() {
        if (curl != nullptr)
            curl_easy_cleanup(curl);
    }
};

std::string CapText(std::size_t maxBytes) {
    return "response is larger than the limit of " + std::to_string(maxBytes) + " bytes";
}

}  // namespace

void HttpClient::Initialize() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::signal(SIGPIPE, SIG_IGN);
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

HttpClient::Result HttpClient::Get(const std::string& url, const Limits& limits,
                                   const std::atomic<bool>& abort) {
    Result result;
    EasyHandle handle;
    if (handle.curl == nullptr) {
        result.error = "cannot start a web transfer";
        return result;
    }
    CURL* curl = handle.curl;
    TransferContext context;
    context.maxBytes = limits.maxBytes;
    context.abort = &abort;
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    // Refuses early when the server announces the size; the write callback covers the rest.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &context);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &context);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "CanyonStrike/1.0");

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);

    if (context.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = CapText(limits.maxBytes);
    } else if (code != CURLE_OK) {
        result.error = errorText[0] != '\0' ? std::string(errorText) : curl_easy_strerror(code);
    } else if (result.status >= 400) {
        result.error = "HTTP " + std::to_string(result.status);
    } else {
        result.body = std::move(context.body);
    }
    return result;
}

}  // namespace engine
