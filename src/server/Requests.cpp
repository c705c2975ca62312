/*
 * Turns the text of a request into checked values, so that a handler gets either a usable value or
 * a thrown `Refusal`. `Parse` admits only a JSON object, and the getters reach its members through
 * `Member`, which settles presence and kind before they check length or range. The comparison of
 * digests stands apart and keeps no state.
 */
#include "server/Requests.h"

#include "engine/core/Text.h"

#include <openssl/crypto.h>

namespace server {
namespace {

using engine::Json;

[[noreturn]] void RefuseMember(std::string_view key) {
    throw Refusal(Status::BadRequest, fmt::format("'{}' is missing or not valid", key));
}

} // namespace

RequestBody RequestBody::Parse(std::string_view text) {
    try {
        Json json = Json::Parse(text, "request");
        if (json.IsObject()) return RequestBody(std::move(json));
    } catch (const engine::Error&) {
        // The parser's complaint quotes the text, which may hold a password.
    }
    throw Refusal(Status::BadRequest, "The body is not a JSON object");
}

std::string RequestBody::Text(std::string_view key) const {
    const std::string& text = Member(key, Json::Kind::Text).AsText();
    if (text.find('\0') != std::string::npos) RefuseMember(key);
    return text;
}

std::string RequestBody::Text(std::string_view key, int maxLength) const {
    std::string text = Text(key);
    if (text.empty() || engine::Text::Length(text) > maxLength) RefuseMember(key);
    return text;
}

std::int64_t RequestBody::Integer(std::string_view key, std::int64_t min, std::int64_t max) const {
    const auto value = Member(key, Json::Kind::Integer).As<std::int64_t>();
    // Both ends are allowed: with 1 and 10, a 10 passes and an 11 is refused.
    if (value < min || value > max) RefuseMember(key);
    return value;
}

RequestBody RequestBody::Object(std::string_view key) const {
    return RequestBody(Member(key, Json::Kind::Object));
}

const Json& RequestBody::Member(std::string_view key, Json::Kind kind) const {
    const Json* const member = _object.Find(key);
    // An absent key gives a null pointer, so that test comes first.
    if (!member || member->GetKind() != kind) RefuseMember(key);
    return *member;
}

bool AreDigestsEqual(std::string_view first, std::string_view second) {
    // The sizes must match first, as CRYPTO_memcmp reads the same count of bytes from both.
    return first.size() == second.size() &&
           CRYPTO_memcmp(first.data(), second.data(), first.size()) == 0;
}

} // namespace server
