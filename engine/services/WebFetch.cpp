#include "engine/services/WebFetch.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/services/Application.h"
#include "engine/services/Settings.h"
#include "engine/services/UrlScheme.h"
#include "engine/services/WebWorkers.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr std::string_view kPackagePrefix = "package:";

std::int64_t ReadLimit(std::string_view key, std::int64_t def, std::int64_t min, std::int64_t max) {
    const std::int64_t value = Settings::GetInt(key, def);  // reports a wrong type itself
    if (value >= min && value <= max)
        return value;
    static std::set<std::string> reported;
    if (reported.insert(std::string(key) + "=" + std::to_string(value)).second) {
        std::cerr << "setting \"" << key << "\": " << value << " is outside " << min << ".." << max
                  << "; using " << def << "\n";
    }
    return def;
}

bool HasDotDotPart(std::string_view path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (path.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

HttpClient::Result Failure(std::string why) {
    HttpClient::Result result;
    result.error = std::move(why);
    return result;
}

// `path` is the part after "package:" (a path inside the data folder), or, when `plain`, a
// file path (absolute or from the working folder) that must lie inside the data folder.
HttpClient::Result ReadPackageFile(std::string_view path, bool plain, std::size_t maxBytes) {
    std::string relative(path);
    if (plain) {
        if (HasDotDotPart(path))
            return Failure("package file \"" + relative + "\" has a \"..\" part");
        std::error_code folderError;
        std::error_code fileError;
        fs::path folder = fs::absolute(Application::DataFolder(), folderError).lexically_normal();
        if (!folder.has_filename())
            folder = folder.parent_path();
        const fs::path file = fs::absolute(fs::path(relative), fileError).lexically_normal();
        const fs::path inside = file.lexically_relative(folder);
        if (folderError || fileError || inside.empty() || inside == "." ||
            *inside.begin() == "..") {
            return Failure("package file \"" + relative + "\" is outside the data folder " +
                           folder.string());
        }
        relative = inside.generic_string();
    }
    std::string why;
    std::optional<fs::path> file = Application::DataFilePath(relative, &why);
    if (!file)
        return Failure("package file: " + why);
    std::error_code ec;
    if (!fs::is_regular_file(*file, ec))
        return Failure("package file " + file->string() + " does not exist");
    const std::uintmax_t size = fs::file_size(*file, ec);
    if (ec)
        return Failure("cannot read package file " + file->string() + ": " + ec.message());
    if (size > maxBytes) {
        return Failure("package file " + file->string() + " is larger than the limit of " +
                       std::to_string(maxBytes) + " bytes");
    }
    std::ifstream in(*file, std::ios::binary);
    HttpClient::Result result;
    result.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad() || result.body.size() != size)
        return Failure("cannot read package file " + file->string());
    result.status = 200;
    return result;
}

}  // namespace

HttpClient::Limits WebFetch::CurrentLimits() {
    HttpClient::Limits limits;
    limits.connectTimeoutMs = ReadLimit(kConnectTimeoutMs, kDefaultConnectTimeoutMs, 1, 600000);
    limits.timeoutMs = ReadLimit(kTimeoutMs, kDefaultTimeoutMs, 1, 3600000);
    limits.lowSpeedSeconds = ReadLimit(kLowSpeedSeconds, kDefaultLowSpeedSeconds, 1, 3600);
    limits.maxBytes =
        static_cast<std::size_t>(ReadLimit(kMaxBytes, kDefaultMaxBytes, 1, std::int64_t{1} << 28));
    limits.maxRedirects = ReadLimit(kMaxRedirects, kDefaultMaxRedirects, 0, 50);
    return limits;
}

std::shared_ptr<WebRequest> WebFetch::Get(std::string_view url) {
    std::shared_ptr<WebRequest> request = WebRequest::Start(std::string(url));
    WebRequest::Transfer& transfer = *request->transfer;
    const HttpClient::Limits limits = CurrentLimits();

    if (url.empty()) {
        WebRequest::Deliver(transfer, Failure("empty web address"));
        return request;
    }
    const std::optional<std::string> scheme = UrlScheme::Of(url);
    if (!scheme) {
        WebRequest::Deliver(transfer, ReadPackageFile(url, true, limits.maxBytes));
    } else if (*scheme == "package") {
        WebRequest::Deliver(
            transfer, ReadPackageFile(url.substr(kPackagePrefix.size()), false, limits.maxBytes));
    } else if (*scheme != "http" && *scheme != "https") {
        WebRequest::Deliver(transfer, Failure("unsupported address scheme \"" + *scheme +
                                              "\" (only http, https and package files)"));
    } else if (Application::Reachability() == NetworkReachability::NotReachable) {
        WebRequest::Deliver(transfer, Failure("network not reachable (offline)"));
    } else {
        HttpClient::Initialize();
        // The job owns the transfer's shared part only: a request dropped meanwhile is never
        // reached from the worker.
        std::shared_ptr<WebRequest::Transfer> shared = request->transfer;
        const bool posted = WebWorkers::Post(
            [shared, address = std::string(url), limits](const std::atomic<bool>& stopping) {
                WebRequest::Deliver(*shared, HttpClient::Get(address, limits, stopping));
            });
        if (!posted) {
            WebRequest::Deliver(transfer, Failure("too many web requests waiting (" +
                                                  std::to_string(WebWorkers::kMaxQueued) + ")"));
        }
    }
    return request;
}

std::size_t WebFetch::InFlight() {
    return WebWorkers::InFlight();
}

}  // namespace engine
