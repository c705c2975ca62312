#pragma once

#include "engine/core/Json.h"
#include "engine/services/HttpClient.h"

#include <deque>
#include <functional>
#include <optional>

namespace engine {

struct BackendReply {
    /// JSON text; empty on success.
    std::string errors;

    bool HasErrors() const { return !errors.empty(); }
};

struct AuthenticationReply : BackendReply {
    std::string userId;
    std::string displayName;
};

struct AccountDetailsReply : BackendReply {
    /// An object of named values, among them "xp"; null when the account has none.
    Json scriptData;
};

struct LeaderboardRow {
    std::optional<std::int64_t> rank;
    std::string userId;
    std::string userName;
    /// The attributes of the post, "XpEarned" and "XpTotal", as the service sent them.
    Json data;
};

struct LeaderboardReply : BackendReply {
    std::vector<LeaderboardRow> rows;
};

/// The client of the accounts service. Every request proves the device's identity by itself, so
/// none needs a login first. Requests reach the service in the order they were made, and each gets
/// exactly one reply, from a later `Pump`: whatever goes wrong on the way is a reply with errors.
class BackendClient {
public:
    template <class Reply>
    using Handler = std::function<void(const Reply&)>;
    using Attributes = std::vector<std::pair<std::string, std::int64_t>>;

    /// `serviceUrl` has no trailing slash. `secretFile` is made by the first request.
    BackendClient(HttpClient& http, std::string serviceUrl, std::filesystem::path secretFile);

    /// The account adopts the name.
    void AuthenticateDevice(std::string_view displayName, Handler<AuthenticationReply> handler);
    void RequestAccountDetails(Handler<AccountDetailsReply> handler);
    void ChangeDisplayName(std::string_view displayName, Handler<BackendReply> handler);
    /// The service knows "earnxp" and the keys that end in "SoloScore".
    void LogEvent(std::string_view key, const Attributes& attributes,
                  Handler<BackendReply> handler);
    /// The first `entryCount` rows.
    void RequestLeaderboard(std::string_view code, int entryCount,
                            Handler<LeaderboardReply> handler);
    /// The player's row with up to `entryCount` on either side; no rows when the player has none.
    void RequestLeaderboardAroundMe(std::string_view code, int entryCount,
                                    Handler<LeaderboardReply> handler);

    /// Hands out the next reply, once the HTTP client has been pumped to its end.
    void Pump();
    bool IsBusy() const { return !_calls.empty(); }

private:
    struct Call {
        std::string operation;
        std::string body;
        /// Takes the answer, or the reason why there is none.
        std::function<void(const Json& answer, const std::string& failure)> deliver;
        std::shared_ptr<HttpRequest> request;
        std::string failure;
        /// Holds back the reply to a call that failed at once.
        bool hasSeenPump = false;
    };

    template <class Reply>
    void Enqueue(std::string operation, const Json& body, Handler<Reply> handler);
    void SendFirstCall();

    HttpClient& _http;
    std::string _serviceUrl;
    std::filesystem::path _secretFile;
    std::string _secret;
    /// Only the first is under way.
    std::deque<Call> _calls;
};

} // namespace engine
