#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/services/HttpClient.h"

namespace engine {

class Texture;
class World;

/// One GET started by WebFetch::Get. Use it on the main thread only.
///
/// The transfer runs on a web worker; its result is taken over by the main thread the first
/// time IsDone() (or any result accessor) is asked after it finished, and never in the frame
/// in which the request was started: a request is done on a later frame at the earliest,
/// even one that failed or was read at once. That take-over records the "web" trace entry,
/// {"url", "status"} on success or {"url", "error"} on failure. A request that nobody asks
/// again (its waiting sequence died) still runs to its end, then is dropped with no entry.
class WebRequest : public AsyncOperation {
  public:
    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// The address as given to WebFetch::Get.
    const std::string& Url() const { return url; }

    bool IsDone() const override;
    /// Absent on success. An error text when the request failed, and "request not done
    /// yet" before it is done.
    std::optional<std::string> Error() const;
    /// The body as text (its bytes as they are); empty on an error or before done.
    std::string Text() const;
    /// The body; empty on an error or before done.
    const std::vector<std::uint8_t>& Bytes() const;
    /// The last HTTP status received (200 for a package file read); 0 when no answer came,
    /// and before done.
    int Status() const;
    /// Decodes the body as PNG into `texture` (its size and pixels replaced). False, with the
    /// reason in `error` and the texture unchanged, when the request failed, is not done or
    /// the body is not a PNG within the decoder's limits.
    bool DecodeTexture(Texture& texture, std::string* error = nullptr) const;

  private:
    friend class WebFetch;

    /// The part a web worker writes; shared so that it outlives whichever side ends first.
    struct Transfer;

    /// A request started now (the current World's frame), its result still to come.
    static std::shared_ptr<WebRequest> Start(std::string url);
    /// Hands over the result; any thread, once.
    static void Deliver(Transfer& transfer, HttpClient::Result result);

    explicit WebRequest(std::string url);
    /// Takes the result over when it is there and the start frame is over.
    void TakeOver() const;

    std::string url;
    std::shared_ptr<Transfer> transfer;
    const World* startWorld = nullptr;
    long startFrame = 0;
    // Main-thread copy of the result, taken over once.
    mutable bool takenOver = false;
    mutable HttpClient::Result result;
};

}  // namespace engine
