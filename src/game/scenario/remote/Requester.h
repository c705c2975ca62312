#pragma once

#include "engine/core/Error.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/services/Online.h"

#include <functional>
#include <optional>
#include <variant>

namespace Zelkova {

/// One request to the scenario service, whose answer is a `T`. Its owner polls it.
template <class T>
class Requester {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Content = std::variant<std::monostate, engine::Json, Bytes>;
    /// Gets none when the request failed or the answer was no `T`.
    using ResponseHandler = std::function<void(const std::optional<T>&)>;
    using ProgressHandler = std::function<void(float)>;

    virtual ~Requester() = default;

    void Request(std::string url, std::string method, const Content& content,
                 ResponseHandler responseHandler, ProgressHandler sendProgressHandler = {}) {
        _responseHandler = std::move(responseHandler);
        _sendProgressHandler = std::move(sendProgressHandler);

        engine::HttpRequestOptions request{.url = std::move(url), .method = std::move(method)};
        if (const auto* const json = std::get_if<engine::Json>(&content)) {
            request.body = json->Dump();
            request.headers = {"Content-Type: application/json"};
        } else if (const auto* const bytes = std::get_if<Bytes>(&content)) {
            request.body.assign(bytes->begin(), bytes->end());
            request.headers = {"Content-Type: application/octet-stream"};
        }
        PrepareRequest(request);
        _request = engine::Online::Http().Send(std::move(request));
    }

    bool IsDone() const { return _request && _request->IsDone(); }

    /// Once the request is done, each call delivers the answer.
    void OnEditorUpdate() {
        if (!_request) return;
        if (_sendProgressHandler)
            _sendProgressHandler(IsDone() ? 1.0f : _request->UploadProgress());
        if (!IsDone()) return;
        StatusCode = _request->StatusCode();
        _responseHandler(ReadResponse());
    }

    int StatusCode = 0;

protected:
    virtual void PrepareRequest(engine::HttpRequestOptions& /*request*/) {}

private:
    std::optional<T> ReadResponse() const {
        if (_request->IsNetworkError()) {
            engine::Log::Error("Network error communicating with server: {}", _request->Error());
        } else if (_request->IsHttpError()) {
            engine::Log::Error("Error from server: {} ({})", _request->Error(), StatusCode);
        } else if (!_request->Text().empty()) {
            try {
                return T::FromJson(engine::Json::Parse(_request->Text(), "the answer"));
            } catch (const engine::Error&) {
                // The parser's complaint may quote a token.
                engine::Log::Error("Error from server: unreadable answer ({})", StatusCode);
            }
        }
        return std::nullopt;
    }

    ResponseHandler _responseHandler;
    ProgressHandler _sendProgressHandler;
    std::shared_ptr<engine::HttpRequest> _request;
};

} // namespace Zelkova
