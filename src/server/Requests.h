#pragma once

#include "engine/core/Error.h"
#include "engine/core/Json.h"

namespace server {

enum class Status {
    BadRequest = 400,
    Unauthorized = 401,
    Forbidden = 403,
    NotFound = 404,
    LengthRequired = 411,
    PayloadTooLarge = 413,
    UriTooLong = 414,
    TooManyRequests = 429,
    InternalError = 500,
    ServiceUnavailable = 503,
};

/// Thrown at a request that is the client's fault. The text goes to the client.
class Refusal : public std::runtime_error {
public:
    Refusal(Status status, const std::string& reason) : runtime_error(reason), _status(status) {}
    /// Tells the client to try again in so many seconds.
    Refusal(Status status, const std::string& reason, int retryAfterSeconds)
        : runtime_error(reason), _status(status), _retryAfterSeconds(retryAfterSeconds) {}

    Status GetStatus() const { return _status; }
    int RetryAfterSeconds() const { return _retryAfterSeconds; }

private:
    Status _status;
    /// 0 for none.
    int _retryAfterSeconds = 0;
};

/// A request's JSON object. Whatever is missing or amiss in it throws a `Refusal`.
class RequestBody {
public:
    static RequestBody Parse(std::string_view text);

    /// Of any length, without a NUL.
    std::string Text(std::string_view key) const;
    /// Of 1 to `maxLength` characters.
    std::string Text(std::string_view key, int maxLength) const;
    std::int64_t Integer(std::string_view key, std::int64_t min, std::int64_t max) const;
    RequestBody Object(std::string_view key) const;

private:
    explicit RequestBody(engine::Json object) : _object(std::move(object)) {}

    const engine::Json& Member(std::string_view key, engine::Json::Kind kind) const;

    engine::Json _object;
};

/// Takes the same time wherever the two differ.
bool AreDigestsEqual(std::string_view first, std::string_view second);

} // namespace server
