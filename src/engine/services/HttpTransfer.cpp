/*
 * Runs one HTTP request through libcurl on a thread of its own and hands the outcome to the
 * request object. The constructor starts the thread, which builds an Exchange, drives it to a
 * status or an exception, and then sets _hasEnded. Publish is called repeatedly from outside the
 * thread: it copies the atomic progress across and lets Finish pass on the result once that flag
 * is seen. Status, failure and text are plain fields, so nothing outside the thread may read them
 * before then. A download is written to a partial file, which Finish renames on success.
 */
#include "engine/services/HttpTransfer.h"

#include "engine/core/Error.h"
#include "engine/core/Files.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fmt/core.h>

#include <array>
#include <fstream>
#include <utility>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int PollMilliseconds = 20;
constexpr const char* AbortedText = "Request aborted";

std::string UrlPart(CURLU& url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(&url, part, &text, 0) != CURLUE_OK) return {};
    const std::unique_ptr<char, decltype(&curl_free)> owned(text, &curl_free);
    return text;
}

// Accepts the whole IPv4 loopback network, not just one address: in host byte order 0x7F000001
// shifted right by 24 bits leaves 127. inet_pton reads only dotted numbers, so any name except
// localhost gives false.
bool IsLoopback(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 &&
           ntohl(address.s_addr) >> IN_CLASSA_NSHIFT == IN_LOOPBACKNET;
}

// The total is 0 while the size is unknown, which counts as no progress. 50 of 200 bytes gives
// 0.25.
float Fraction(curl_off_t done, curl_off_t total) {
    return total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.0f;
}

} // namespace

/// The thread's side of the transfer. Whatever keeps it from a complete answer is thrown.
class HttpTransfer::Exchange {
public:
    explicit Exchange(HttpTransfer& transfer) : _transfer(transfer) {}
    // An easy handle has to leave its multi handle before either is cleaned up, and this body runs
    // before the members are destroyed.
    ~Exchange() { curl_multi_remove_handle(_multi.get(), _easy.get()); }

    /// Returns the answer's status.
    int Perform(const std::stop_token& stop) {
        SetAddress();
        SetContent();
        SetCallbacks();
        if (_transfer.IsDownload()) _file.open(_transfer._partialFile, std::ios::binary);
        RequireWritten();

        const CURLcode result = Wait(stop);
        // Closing flushes the last buffered bytes, so a full disk may show only here. The check
        // that follows comes before the look at the result, because a failed write also makes curl
        // fail, with a vaguer message.
        if (_file.is_open()) _file.close();
        RequireWritten();
        // OnData stops an oversized answer by returning 0, which curl reports as a mere write
        // error, so the byte count has to tell that case apart. The curl code covers a size that
        // the server announced in advance.
        if (_receivedSize > SizeLimit() || result == CURLE_FILESIZE_EXCEEDED) {
            _transfer._isTooLarge = true;
            throw Error("The answer is larger than {} bytes", SizeLimit());
        }
        if (result != CURLE_OK) {
            throw Error("{}", _errorText[0] ? _errorText.data() : curl_easy_strerror(result));
        }
        long status = 0;
        curl_easy_getinfo(_easy.get(), CURLINFO_RESPONSE_CODE, &status);
        return static_cast<int>(status);
    }

private:
    // curl_easy_setopt takes variadic arguments and converts nothing, so T must be exactly the
    // type the option expects: hence 1L, the curl_off_t casts and the typed null pointer at the
    // calls.
    template <class T>
    void Set(CURLoption option, T value) {
        const CURLcode result = curl_easy_setopt(_easy.get(), option, value);
        if (result != CURLE_OK) throw Error("{}", curl_easy_strerror(result));
    }

    void SetAddress() {
        if (curl_url_set(_url.get(), CURLUPART_URL, _transfer._options.url.c_str(), 0)) {
            throw Error("The address is not a valid URL");
        }
        const std::string scheme = UrlPart(*_url, CURLUPART_SCHEME);
        const bool isLoopback = IsLoopback(UrlPart(*_url, CURLUPART_HOST));
        // Plain HTTP passes for loopback hosts alone: with the scheme http, localhost is accepted
        // and example.org throws.
        if (scheme != "https" && !(scheme == "http" && isLoopback)) {
            throw Error("Another machine can only be reached over HTTPS");
        }
        Set(CURLOPT_CURLU, _url.get());
        if (isLoopback) Set(CURLOPT_PROXY, "");
        if (_transfer._settings.caFile.empty()) return;
        Set(CURLOPT_CAINFO, _transfer._settings.caFile.c_str());
        // Drops any certificate directory built into libcurl, which would otherwise be consulted
        // besides the file.
        Set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }

    void SetContent() {
        const HttpRequestOptions& options = _transfer._options;
        for (const std::string& header : options.headers) {
            // The append takes the old list and returns its head, so ownership is released for the
            // call and taken back afterwards.
            _headers.reset(curl_slist_append(_headers.release(), header.c_str()));
        }
        Set(CURLOPT_HTTPHEADER, _headers.get());
        if (options.method == "GET") return;
        Set(CURLOPT_CUSTOMREQUEST, options.method.c_str());
        // Without an explicit size curl would measure the body as a C string and cut it at the
        // first zero byte. It does not copy the body either; that stays valid because _options
        // outlives the thread.
        Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options.body.size()));
        Set(CURLOPT_POSTFIELDS, options.body.data());
    }

    void SetCallbacks() {
        // Keeps curl from using signals for its timeouts, which does not go well with several
        // threads.
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(SizeLimit()));
        // Otherwise an abort would wait for a name look-up that hangs.
        Set(CURLOPT_QUICK_EXIT, 1L);
        Set(CURLOPT_ERRORBUFFER, _errorText.data());
        Set(CURLOPT_WRITEFUNCTION, &OnData);
        Set(CURLOPT_WRITEDATA, this);
        Set(CURLOPT_XFERINFOFUNCTION, &OnProgress);
        Set(CURLOPT_XFERINFODATA, this);
        // Progress reports are off by default, and without them _lastMovement would stay at its
        // first value and every longer transfer would count as stalled.
        Set(CURLOPT_NOPROGRESS, 0L);
    }

    CURLcode Wait(const std::stop_token& stop) {
        curl_multi_add_handle(_multi.get(), _easy.get());
        while (!stop.stop_requested()) {
            int count = 0;
            curl_multi_perform(_multi.get(), &count);
            if (const CURLMsg* done = curl_multi_info_read(_multi.get(), &count)) {
                return done->data.result;
            }
            // Measured from the last byte moved, not from the start, so a slow but steady transfer
            // may take longer than stallLimit. The clock starts with the Exchange, so connecting
            // counts as well.
            if (Clock::now() - _lastMovement > _transfer._settings.stallLimit) {
                throw Error("The server does not answer");
            }
            // A stop request does not wake this call, so the short timeout bounds how long an
            // abort goes unnoticed.
            curl_multi_poll(_multi.get(), nullptr, 0, PollMilliseconds, nullptr);
        }
        throw Error("{}", AbortedText);
    }

    std::uintmax_t SizeLimit() const { return _transfer._options.maxSize; }

    // A stream that was never opened has not failed, so transfers into memory pass this check.
    void RequireWritten() const {
        if (_file.fail()) {
            throw Error("Cannot write {}", _transfer._options.downloadFile.string());
        }
    }

    // Any return value other than the size offered makes curl end the transfer. The bytes are
    // counted before the limit is checked, so Perform can still see that it was exceeded.
    static std::size_t OnData(char* data, std::size_t, std::size_t size, void* context) {
        auto& self = *static_cast<Exchange*>(context);
        self._receivedSize += size;
        if (self._receivedSize > self.SizeLimit()) return 0;
        if (self._transfer.IsDownload()) {
            return self._file.write(data, static_cast<std::streamsize>(size)) ? size : 0;
        }
        self._transfer._text.append(data, size);
        return size;
    }

    static int OnProgress(void* context, curl_off_t toReceive, curl_off_t received,
                          curl_off_t toSend, curl_off_t sent) {
        auto& self = *static_cast<Exchange*>(context);
        if (received + sent != self._movedSize) self._lastMovement = Clock::now();
        self._movedSize = received + sent;
        self._transfer._downloadProgress = Fraction(received, toReceive);
        self._transfer._uploadProgress = Fraction(sent, toSend);
        return 0;
    }

    template <class T, class Result = void>
    using Owned = std::unique_ptr<T, Result (*)(T*)>;

    HttpTransfer& _transfer;
    std::array<char, CURL_ERROR_SIZE> _errorText{};
    std::ofstream _file;
    std::size_t _receivedSize = 0;
    curl_off_t _movedSize = 0;
    Clock::time_point _lastMovement = Clock::now();
    // Members are destroyed in reverse order, so the multi and easy handles go before the header
    // list and the URL that the easy handle refers to.
    Owned<CURLU> _url{curl_url(), &curl_url_cleanup};
    Owned<curl_slist> _headers{nullptr, &curl_slist_free_all};
    Owned<CURL> _easy{curl_easy_init(), &curl_easy_cleanup};
    Owned<CURLM, CURLMcode> _multi{curl_multi_init(), &curl_multi_cleanup};
};

HttpTransfer::HttpTransfer(std::shared_ptr<HttpRequest> request, HttpRequestOptions options,
                           HttpSettings settings)
    : _request(std::move(request)), _options(std::move(options)), _settings(std::move(settings)) {
    [[maybe_unused]] static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
    // A name of its own, because an aborted download may still be ending when its successor
    // starts, and another copy of the game may fetch the same file.
    if (IsDownload()) _partialFile = Files::DraftName(_options.downloadFile);
    // Started last, because the thread reads _partialFile and the other fields at once.
    _thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
}

HttpTransfer::~HttpTransfer() {
    _thread.request_stop();
    // Joined by hand, since the member's own destructor would do so only after this body, when the
    // thread could still be writing the file removed below. After a successful rename there is
    // nothing left to remove.
    _thread.join();
    std::error_code ignored;
    if (IsDownload()) std::filesystem::remove(_partialFile, ignored);
}

void HttpTransfer::Run(const std::stop_token& stop) {
    try {
        // The Exchange is a temporary, so its handles and file are gone before _hasEnded is set,
        // also when it throws. An exception that left the thread would end the program.
        _statusCode = Exchange(*this).Perform(stop);
    } catch (const std::exception& error) {
        _failure = error.what();
    }
    _hasEnded = true;
    _hasEnded.notify_all();
}

void HttpTransfer::Publish() {
    if (_request->_isAborted) _thread.request_stop();
    // Never at the first call, or a very quick answer would come a frame before the others.
    const bool hasEnded = std::exchange(_wasPublished, true) && _hasEnded;
    _request->_downloadProgress = _downloadProgress;
    _request->_uploadProgress = _uploadProgress;
    if (hasEnded) Finish();
}

// Moves the text out and renames the file, so a second run would find neither.
void HttpTransfer::Finish() {
    // An abort wins even over an answer that was already complete.
    if (_request->_isAborted) _failure = AbortedText;
    // Redirects are not followed, so a 302 counts as a failure like a 404. Either leaves an
    // existing download file untouched.
    const bool isSuccess = _failure.empty() && _statusCode < 300;
    if (isSuccess && IsDownload()) {
        std::error_code error;
        std::filesystem::rename(_partialFile, _options.downloadFile, error);
        if (error) _failure = "Cannot write " + _options.downloadFile.string();
    }

    HttpRequest& request = *_request;
    request._isDone = true;
    request._isTooLarge = _isTooLarge;
    request._error = _failure;
    // Without a usable answer, status and text keep their earlier values. An HTTP error such as
    // 404 goes on and delivers both along with its error text.
    if (!_failure.empty()) return;
    request._statusCode = _statusCode;
    request._text = std::move(_text);
    request._downloadProgress = request._uploadProgress = 1.0f;
    if (!isSuccess) request._error = fmt::format("HTTP status {}", _statusCode);
}

} // namespace engine
