#pragma once

#include "engine/services/HttpClient.h"

#include <atomic>
#include <thread>

namespace engine {

/// Carries out one request of an `HttpClient` on a thread of its own, where neither a TLS handshake
/// nor a slow disk costs the game a frame, and a long frame does not stall the transfer.
class HttpTransfer {
public:
    HttpTransfer(std::shared_ptr<HttpRequest> request, HttpRequestOptions options,
                 HttpSettings settings);
    ~HttpTransfer();

    /// Copies the progress, and in the end the outcome, into the request.
    void Publish();
    bool IsDone() const { return _request->IsDone(); }
    /// Blocks until there is an outcome to publish.
    void AwaitEnd() const { _hasEnded.wait(false); }

private:
    class Exchange;

    bool IsDownload() const { return !_options.downloadFile.empty(); }
    void Run(const std::stop_token& stop);
    void Finish();

    const std::shared_ptr<HttpRequest> _request;
    const HttpRequestOptions _options;
    const HttpSettings _settings;
    std::filesystem::path _partialFile;
    bool _wasPublished = false;

    std::atomic<float> _downloadProgress = 0.0f;
    std::atomic<float> _uploadProgress = 0.0f;
    /// The four fields after this one belong to the thread until it is set.
    std::atomic<bool> _hasEnded = false;
    int _statusCode = 0;
    bool _isTooLarge = false;
    std::string _failure;
    std::string _text;
    std::jthread _thread;
};

} // namespace engine
