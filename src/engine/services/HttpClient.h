#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class HttpTransfer;

struct HttpRequestOptions {
    std::string url;
    std::string method = "GET";
    /// Whole lines, as in "Content-Type: application/json".
    std::vector<std::string> headers;
    std::string body;
    /// When set, the answer replaces this file in place of being held in memory. The file is
    /// touched only by a complete answer with a success status.
    std::filesystem::path downloadFile;
    /// Of the answer's body, in bytes. A larger one fails; one that says its size beforehand fails
    /// before any of it is received.
    std::uintmax_t maxSize = 8 << 20;
};

/// A request under way or finished. Poll it from a routine: what it reports changes only when its
/// client is pumped, so it is never done in the frame that sent it.
class HttpRequest {
public:
    bool IsDone() const { return _isDone; }
    /// No complete answer came: unreachable, untrusted, stalled, cut short, too large or aborted.
    bool IsNetworkError() const { return _statusCode == 0 && _isDone; }
    /// The answer was larger than the request allowed.
    bool IsTooLarge() const { return _isTooLarge; }
    /// The answer's status is not one of success.
    bool IsHttpError() const { return _statusCode >= 300; }
    /// 0 without an answer.
    int StatusCode() const { return _statusCode; }
    /// Describes either kind of error.
    const std::string& Error() const { return _error; }
    /// The answer's body, with an error status too.
    const std::string& Text() const { return _text; }
    /// 0..1.
    float DownloadProgress() const { return _downloadProgress; }
    float UploadProgress() const { return _uploadProgress; }

    /// Unless it is done already, the request ends shortly with a network error and leaves no file.
    void Abort() { _isAborted = true; }

private:
    friend class HttpTransfer;

    bool _isDone = false;
    bool _isAborted = false;
    bool _isTooLarge = false;
    int _statusCode = 0;
    std::string _error;
    std::string _text;
    float _downloadProgress = 0.0f;
    float _uploadProgress = 0.0f;
};

struct HttpSettings {
    /// The only certificates to trust; empty for those of the system.
    std::filesystem::path caFile;
    /// A request that moves no byte for so long fails.
    std::chrono::milliseconds stallLimit = std::chrono::seconds(10);
};

/// Sends requests without ever blocking its caller. It verifies certificates, follows no
/// redirection, and speaks plain HTTP to this machine only.
class HttpClient {
public:
    explicit HttpClient(HttpSettings settings = {});
    ~HttpClient();

    /// The request goes on whether or not the caller keeps the result.
    std::shared_ptr<HttpRequest> Send(HttpRequestOptions options);
    std::shared_ptr<HttpRequest> Get(std::string url);
    std::shared_ptr<HttpRequest> Post(std::string url, std::string body,
                                      std::string_view contentType = "application/json");
    std::shared_ptr<HttpRequest> Download(std::string url, std::filesystem::path file,
                                          std::uintmax_t maxSize);

    /// Brings every request up to date.
    void Pump();
    /// For tools that must see each answer in the same frame on every run: blocks until all are in.
    void AwaitAnswers() const;
    bool IsBusy() const { return !_transfers.empty(); }

private:
    HttpSettings _settings;
    std::vector<std::unique_ptr<HttpTransfer>> _transfers;
};

} // namespace engine
